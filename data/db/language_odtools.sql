-- Texts of the object tool and the register tool (Chinese and English).

INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39025, '读取', 'Read');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39026, '连续', 'Continuous');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39027, '写入', 'Write');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39103, '请输入十六进制地址（寄存器 0 到 FFFF，内存 0 到 FFFFFFFF）。', 'Enter the address as a hexadecimal number (register 0 to FFFF, memory 0 to FFFFFFFF).');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39104, '请输入 1 到 4 字节的长度。', 'Enter a length of 1 to 4 bytes.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39105, '请输入十进制整数数值（-2147483648 到 2147483647）。', 'Enter the value as a whole decimal number (-2147483648 to 2147483647).');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39106, '请输入十六进制索引（0 到 FFFF）。', 'Enter the index as a hexadecimal number (0 to FFFF).');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39107, '请输入十六进制子索引（0 到 FF）。', 'Enter the subindex as a hexadecimal number (0 to FF).');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43950, '寄存器工具', 'Register tool');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43951, '寄存器', 'Register');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43952, '内存', 'Memory');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43953, '地址(十六进制)', 'Address (hex)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43954, '长度(字节)', 'Length (bytes)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43955, '数值(十六进制)', 'Value (hex)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43956, '数值(十进制)', 'Value (decimal)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43957, '错误码', 'Error code');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43958, '索引(十六进制)', 'Index (hex)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43959, '子索引(十六进制)', 'Subindex (hex)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43971, '对象工具', 'Object tool');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43972, '写对象', 'Write object');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43973, '读对象 1', 'Read object 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43974, '读对象 2', 'Read object 2');
