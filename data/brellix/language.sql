-- Texts of brellix's user interface, by LanId (Chinese and English).

-- database access
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39000, '无法从数据库读取数据：记录集未能打开。', 'Cannot read from the database: the record set did not open.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39001, '数据库错误', 'Database error');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39002, '（已读取 %d 行）', ' (rows read: %d)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39003, '数据库访问错误', 'Database access error');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39004, '打开数据库', 'Open database');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39005, '读取 %s 出错', 'Error reading %s');

-- connect button
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39045, '连接', 'Connect');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39046, '断开', 'Disconnect');

-- page changes refused
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39154, '无法打开页面', 'Cannot open page');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39155, '%s正在运行，请先将其停止。', '%s is running. Stop it first.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39156, '功能不支持', 'Not supported');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39157, '当前驱动器不支持%s功能。', 'The connected drive does not support the %s function.');

-- connection page
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40200, '端口', 'Port');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40201, '波特率', 'Baud rate');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40202, '设备号', 'Device ID');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40203, '离线模式', 'Offline mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40206, '该端口上没有驱动器应答，或驱动器代码无效。请检查端口、波特率、设备号和接线。', 'No drive answers on this port, or its drive code is not valid. Check the port, baud rate, device ID and cable.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40207, '连接失败', 'Connection failed');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40210, '%s：请从列表中选择一项，未进行连接。', '%s: choose one of the entries of its list. Nothing was connected.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43981, '列出所有端口号', 'List every port number');

-- page titles and buttons
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40400, '通讯连接', 'Connection');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40401, '参数管理', 'Parameters');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40402, '试运行', 'Test run');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40403, '报警', 'Alarms');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40404, '驱动器信息', 'Drive information');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39600, '对象字典', 'Object dictionary');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43950, '寄存器工具', 'Register tool');

-- drive information page
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40506, '未知驱动器', 'Unknown drive');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40600, '驱动器型号', 'Drive model');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40601, '上位机软件版本', 'PC software version');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40602, '支持的驱动器型号', 'Supported drive models');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40634, '固件版本', 'Firmware version');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40603, '无法打开位图文件。', 'Cannot open the bitmap file.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40604, '位图文件无效，需要 24 位 BMP 文件。', 'The bitmap file is not valid; a 24-bit BMP file is required.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40607, '内存不足，无法载入位图。', 'Not enough memory to load the bitmap.');

-- values refused (parameter list, test page)
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39130, '超出范围', 'Out of range');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39131, '输入值超出允许范围。', 'The value is outside the allowed range.');

-- number fields: a text that is no number of the field's kind, or a value outside its range, is
-- refused with the field's name and nothing is written
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39128, '输入无效', 'Invalid input');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97162, '%s：输入的不是十进制整数，未写入任何数值。', '%s: the text entered is not a whole decimal number. Nothing was written.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97163, '%s：数值必须在 %d 到 %d 之间，未写入任何数值。', '%s: the value must lie between %d and %d. Nothing was written.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40570, '%s：输入的不是十进制数，未写入任何数值。', '%s: the text entered is not a decimal number. Nothing was written.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40571, '%s：数值必须在 %s 到 %s 之间，未写入任何数值。', '%s: the value must lie between %s and %s. Nothing was written.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40572, '%s：请输入 0 到 %X 之间的十六进制数，未写入任何数值。', '%s: enter a hexadecimal number from 0 to %X. Nothing was written.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40578, '%s：小数不能超过 %d 位，未写入任何数值。', '%s: enter at most %d decimal places. Nothing was written.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40573, '未连接驱动器：没有从驱动器读取或向驱动器写入任何数值。', 'Not connected to a drive: nothing was read from or written to the drive.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40574, '未连接', 'Not connected');

-- the link lost and found again: the title bar while it is lost, another drive behind the adapter
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40610, '%s（通讯中断，正在等待驱动器）', '%s (link lost: waiting for the drive)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40611, '端口 %s 重新连接后应答的是另一台驱动器 %s，而不是原先连接的 %s。通讯已断开，以免将原驱动器的数据写入该驱动器。请重新连接。', 'After the reconnect another drive answers on %s: %s, in place of %s. The link has been ended so that nothing meant for the first drive reaches it: connect again.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40612, '通讯中断', 'Link lost');

-- a silent or unplugged drive, on every page
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40579, '驱动器无应答。', 'The drive does not answer.');
