-- Parameter table family and help book by the drive's database code.
-- ExtName is appended to the ParameterTable name; HelpBookPath is relative to the program folder.

INSERT INTO DBExtNameTable (DBExtCode, ExtName, HelpBookPath) VALUES (1, '', 'Help/Tarnwell_CN.html');
INSERT INTO DBExtNameTable (DBExtCode, ExtName, HelpBookPath) VALUES (2, 'XK', 'Help/Tarnwell_CN.html');

INSERT INTO DBExtNameTable_EN (DBExtCode, ExtName, HelpBookPath) VALUES (1, '', 'Help/Tarnwell_EN.html');
INSERT INTO DBExtNameTable_EN (DBExtCode, ExtName, HelpBookPath) VALUES (2, 'XK', 'Help/Tarnwell_EN.html');

-- The fieldbus drives' object dictionary (the code at the object dictionary's extension register).
INSERT INTO DBExtNameTable (DBExtCode, ExtName, HelpBookPath) VALUES (3, 'EC', 'Help/Tarnwell_CN.html');
INSERT INTO DBExtNameTable_EN (DBExtCode, ExtName, HelpBookPath) VALUES (3, 'EC', 'Help/Tarnwell_EN.html');
