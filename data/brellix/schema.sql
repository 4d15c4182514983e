-- Brellix's database: its own tables, side by side with the program in build/brellix/.

CREATE TABLE LanguageTable (
    LanId   INTEGER PRIMARY KEY,
    CHINESE TEXT NOT NULL,
    ENGLISH TEXT NOT NULL
);

-- One row per drive code and protocol version: the drive type shown to the user and the
-- parameter table (without its language suffix) the parameter page lists.
CREATE TABLE DriverTable (
    DriverCode       INTEGER NOT NULL,
    ProtocolVerssion INTEGER NOT NULL,
    DriverType       TEXT NOT NULL,
    ParaTable        TEXT NOT NULL,
    PRIMARY KEY (DriverCode, ProtocolVerssion)
);
