-- Tables of the main program's database. Table names carry a language suffix ("" Chinese, "_EN"
-- English) and, for parameter definitions, the drive family's extension (DBExtNameTable.ExtName).

CREATE TABLE LanguageTable (
    LanId   INTEGER PRIMARY KEY,
    CHINESE TEXT NOT NULL,
    ENGLISH TEXT NOT NULL
);

CREATE TABLE NavigateTreeTable (
    NodeNumber    INTEGER NOT NULL,
    NodeName      TEXT NOT NULL,
    NodeData      INTEGER NOT NULL,  -- page id, 0 folder, -1 not supported
    ParentName    TEXT NOT NULL,     -- NodeName of the parent, "--" under the root
    Icon          INTEGER NOT NULL,  -- icon number
    SupportSeries TEXT NOT NULL      -- series names that show the node
);
CREATE TABLE NavigateTreeTable_EN AS SELECT * FROM NavigateTreeTable WHERE 0;

-- Parameter definitions: Address = 0x80·g + 2·nn + 1 for Pr g.nn; Attribute in hexadecimal.
CREATE TABLE ParameterTable (
    Address      INTEGER NOT NULL,
    PageNumber   TEXT NOT NULL,
    Name         TEXT NOT NULL,
    Minimux      INTEGER NOT NULL,
    Maximum      INTEGER NOT NULL,
    DefaultValue INTEGER NOT NULL,
    Units        TEXT NOT NULL,
    Remark       TEXT NOT NULL,
    Attribute    TEXT NOT NULL
);
CREATE TABLE ParameterTable_EN AS SELECT * FROM ParameterTable WHERE 0;
CREATE TABLE ParameterTableXK AS SELECT * FROM ParameterTable WHERE 0;
CREATE TABLE ParameterTableXK_EN AS SELECT * FROM ParameterTable WHERE 0;

CREATE TABLE AlarmTable (
    AlarmNumber TEXT NOT NULL,  -- "Err" and three upper-case hexadecimal digits
    AlarmName   TEXT NOT NULL
);
CREATE TABLE AlarmTable_EN AS SELECT * FROM AlarmTable WHERE 0;

CREATE TABLE MotorTable (
    NUM               TEXT NOT NULL,     -- "0x" and two upper-case hexadecimal digits (Pr7.15)
    MotorType         TEXT NOT NULL,
    EncoderResolution TEXT NOT NULL,     -- encoder selection (Pr7.16) as decimal text
    RatedPower        REAL NOT NULL,     -- W
    RatedCurrent      REAL NOT NULL,     -- 0.01 A
    RatedSpeed        REAL NOT NULL,     -- rpm
    RotorInertia      REAL NOT NULL      -- 0.01 kg·cm²
);
CREATE TABLE MotorTable_EN AS SELECT * FROM MotorTable WHERE 0;

CREATE TABLE DBExtNameTable (
    DBExtCode    INTEGER NOT NULL,
    ExtName      TEXT NOT NULL,
    HelpBookPath TEXT NOT NULL  -- relative to the program folder
);
CREATE TABLE DBExtNameTable_EN AS SELECT * FROM DBExtNameTable WHERE 0;

CREATE TABLE ParameterClassTable (
    ClassName     TEXT NOT NULL,
    SupportSeries TEXT NOT NULL,
    ShowOrder     INTEGER NOT NULL,
    BeginAddress  INTEGER NOT NULL,
    EndAddress    INTEGER NOT NULL
);
CREATE TABLE ParameterClassTable_EN AS SELECT * FROM ParameterClassTable WHERE 0;
