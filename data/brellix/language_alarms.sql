-- Texts of brellix's alarm page, object page and register monitor (Chinese and English).

-- alarm page
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40100, '读取', 'Read');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40101, '清除', 'Clear');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40102, '当前报警', 'Current alarm');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40103, '历史报警', 'Alarm history');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40104, '无报警', 'No alarm');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40620, '驱动器拒绝了该请求，或其应答无效。', 'The drive refused the request, or its answer was not valid.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40300, '代码', 'Code');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40301, '名称', 'Name');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40302, '等级', 'Grade');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40303, '处理方法', 'What to do');

-- object page and register monitor
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39025, '读取', 'Read');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39026, '连续', 'Continuous');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39027, '写入', 'Write');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39103, '请输入十六进制寄存器地址（0 到 FFFF）。', 'Enter the register address as a hexadecimal number (0 to FFFF).');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39105, '请输入十六进制数值（0 到 FFFFFFFF）。', 'Enter the value as a hexadecimal number (0 to FFFFFFFF).');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39106, '请输入十六进制索引（0 到 FFFF）。', 'Enter the index as a hexadecimal number (0 to FFFF).');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39107, '请输入十六进制子索引（0 到 FF）。', 'Enter the subindex as a hexadecimal number (0 to FF).');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39104, '长度(字节)：请留空，或输入 1 到 4 之间的整数。', 'Length (bytes): leave it empty, or enter a whole number from 1 to 4.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43951, '寄存器', 'Register');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43953, '地址(十六进制)', 'Address (hex)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43954, '长度(字节)', 'Length (bytes)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43955, '数值(十六进制)', 'Value (hex)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43956, '数值(十进制)', 'Value (decimal)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43957, '错误码', 'Error code');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43958, '索引(十六进制)', 'Index (hex)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43959, '子索引(十六进制)', 'Subindex (hex)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43972, '写对象', 'Write object');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43973, '读对象 1', 'Read object 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43974, '读对象 2', 'Read object 2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40590, '对象 %s：驱动器未接受数值 %s，对象保持原值。', 'Object %s: the drive did not take the value %s; the object keeps what it held.');
