-- The drives of the ZEL series by drive code (0x100..0x102 carry I/O function parameters) and
-- protocol version (200: FIFO sampling; 300: buffered sampling).
INSERT INTO DriverTable (DriverCode, ProtocolVerssion, DriverType, ParaTable) VALUES
    (256, 200, 'ZEL2-0100', 'ParameterTable'),
    (256, 300, 'ZEL3-0100', 'ParameterTable'),
    (257, 200, 'ZEL2-0101', 'ParameterTable101'),
    (257, 300, 'ZEL3-0101', 'ParameterTable101'),
    (258, 200, 'ZEL2-0102', 'ParameterTable102'),
    (258, 300, 'ZEL3-0102', 'ParameterTable102'),
    (288, 200, 'ZEL2-0120S', 'ParameterTable120'),
    (288, 300, 'ZEL3-0120S', 'ParameterTable120');
