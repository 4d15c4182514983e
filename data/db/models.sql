-- Drive models of the offline page, by series. GLYD and NVQ drives are built on the main family:
-- they identify with its type code and use its parameter definitions.

INSERT INTO DriveModelTable (Series, Model, DriveType, DBExtCode, ShowOrder) VALUES ('PQV', 'PQV2-0100', 0, 1, 1);
INSERT INTO DriveModelTable (Series, Model, DriveType, DBExtCode, ShowOrder) VALUES ('PQV', 'PQV2-0200', 0, 1, 2);
INSERT INTO DriveModelTable (Series, Model, DriveType, DBExtCode, ShowOrder) VALUES ('PQV', 'PQV2-0400', 0, 1, 3);
INSERT INTO DriveModelTable (Series, Model, DriveType, DBExtCode, ShowOrder) VALUES ('PQV', 'PQV2-0750', 0, 1, 4);
INSERT INTO DriveModelTable (Series, Model, DriveType, DBExtCode, ShowOrder) VALUES ('PQV', 'PQV2-1000', 0, 1, 5);
INSERT INTO DriveModelTable (Series, Model, DriveType, DBExtCode, ShowOrder) VALUES ('ZEL', 'ZEL1-0200', 12288, 1, 1);
INSERT INTO DriveModelTable (Series, Model, DriveType, DBExtCode, ShowOrder) VALUES ('ZEL', 'ZEL1-0400', 12288, 1, 2);
INSERT INTO DriveModelTable (Series, Model, DriveType, DBExtCode, ShowOrder) VALUES ('ZEL', 'ZEL1-0750', 12288, 1, 3);
INSERT INTO DriveModelTable (Series, Model, DriveType, DBExtCode, ShowOrder) VALUES ('XK', 'XK3-0400', 16384, 2, 1);
INSERT INTO DriveModelTable (Series, Model, DriveType, DBExtCode, ShowOrder) VALUES ('XK', 'XK3-0750', 16384, 2, 2);
INSERT INTO DriveModelTable (Series, Model, DriveType, DBExtCode, ShowOrder) VALUES ('XK', 'XK3-1500', 16384, 2, 3);
INSERT INTO DriveModelTable (Series, Model, DriveType, DBExtCode, ShowOrder) VALUES ('GLYD', 'GLYD-0200', 0, 1, 1);
INSERT INTO DriveModelTable (Series, Model, DriveType, DBExtCode, ShowOrder) VALUES ('GLYD', 'GLYD-0400', 0, 1, 2);
INSERT INTO DriveModelTable (Series, Model, DriveType, DBExtCode, ShowOrder) VALUES ('NVQ', 'NVQ-0400', 0, 1, 1);
INSERT INTO DriveModelTable (Series, Model, DriveType, DBExtCode, ShowOrder) VALUES ('NVQ', 'NVQ-0750', 0, 1, 2);
