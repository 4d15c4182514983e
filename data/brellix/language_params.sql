-- Texts of brellix's parameter page, its list and its I/O function editor (Chinese and English).

-- parameter page buttons and list headings
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40500, '打开', 'Open');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40501, '另存为', 'Save As');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40502, '读取', 'Read');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40503, '下载', 'Download');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40504, '保存', 'Save');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40505, '恢复出厂', 'Factory');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40507, '当前驱动器为 %s，而文件属于 %s。仍要打开该文件吗？', 'The connected drive is %s, but the file is for %s. Open it anyway?');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40510, '打开参数文件', 'Open parameter file');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40511, '地址', 'Address');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40512, '编号', 'Number');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40513, '参数名称', 'Parameter');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40514, '参数值', 'Value');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43910, '范围', 'Range');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40518, '单位', 'Units');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40519, '说明', 'Remark');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40520, '全部', 'All');

-- the three parameters of register 255 are found by these words in their names
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40521, '边沿', 'EDGE');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40522, '模式', 'MODE');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40523, '方向', 'DIRECTION');

-- save in the drive, factory restore
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40524, '参数已保存到驱动器。', 'The parameters are saved in the drive.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40525, '保存失败：驱动器未确认保存。', 'Saving failed: the drive did not confirm the save.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40527, '驱动器的全部参数将恢复为出厂值。是否继续？', 'All parameters of the drive will be set back to their factory values. Continue?');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40528, '恢复出厂参数', 'Factory parameters');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40529, '出厂参数已恢复。', 'The factory parameters are restored.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40530, '恢复失败：驱动器未确认恢复出厂参数。', 'Restoring failed: the drive did not confirm the factory parameters.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40537, '打开参数文件', 'Open parameter file');

-- what the page says of rows, files and transfers
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40540, '有 %d 个参数未下载：没有可发送的数值（未从驱动器读到、文件中没有该值，或超出范围）。', '%d parameters were not downloaded: they had no value to send (not read from the drive, not held by the file, or outside their range).');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40541, '有 %d 个参数读取失败，文件未保存。', '%d parameters could not be read: the file was not saved.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40542, '文件中有 %d 行地址无效，已跳过：%s', '%d lines of the file have no valid address and were skipped:%s');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40543, '无法读取文件 %s。', 'The file %s cannot be read.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40544, '%s 不是参数文件（需要无字节序标记的 UTF-16LE 文本）。', '%s is not a parameter file (UTF-16LE text without a byte-order mark is expected).');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40545, '无法写入文件 %s，原文件保持不变。', 'The file %s could not be written; the file as it was is kept.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40546, '参数文件', 'Parameter file');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40547, '请先选择参数类别。', 'Select a parameter class first.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40548, '有 %d 个参数读取失败。', '%d parameters could not be read from the drive.');

-- I/O function editor
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43002, '功能', 'Function');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44302, '滤波时间', 'Filter time');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39010, '确定', 'OK');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39011, '取消', 'Cancel');

-- I/O functions of drive codes 0x100 and 0x101: inputs, outputs
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40020, '1:正极限POT', '1:Positive limit POT');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40021, '2:负极限NOT', '2:Negative limit NOT');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40022, '3:使能SRVON', '3:Servo on SRVON');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40023, '4:报警清除ERR_CLEAR', '4:Alarm clear ERR_CLEAR');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40024, '14:急停EMG', '14:Emergency stop EMG');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40025, '16:原点ORG', '16:Origin ORG');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40026, '17:探针1(只有IO1,2有该功能)', '17:Probe 1 (IO1 and IO2 only)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40027, '18:探针2(只有IO1,2有该功能)', '18:Probe 2 (IO1 and IO2 only)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40028, '19:用户自定义(GPIO功能)', '19:User defined (GPIO)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40030, '1:报警输出', '1:Alarm output');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40031, '2:抱闸输出', '2:Brake output');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40032, '4:到位(速度到达)输出', '4:In position (speed reached)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40033, '5:主站控制输出', '5:Set by the master');

-- I/O functions of drive code 0x102: inputs, outputs
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40040, '20:触发命令', '20:Trigger command');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40041, '21:回零信号', '21:Homing signal');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40042, '22:强制急停', '22:Forced emergency stop');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40043, '23:正向JOG', '23:Forward jog');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40044, '24:反向JOG', '24:Reverse jog');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40045, '25:正向限位', '25:Forward limit');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40046, '26:反向限位', '26:Reverse limit');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40047, '27:原点信号', '27:Origin signal');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40048, '28:路径地址0', '28:Path address 0');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40049, '29:路径地址1', '29:Path address 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40050, '2A:路径地址2', '2A:Path address 2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40051, '2B:路径地址3', '2B:Path address 3');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40052, '9:转矩切换', '9:Torque switch-over');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40053, '8:使能', '8:Enable');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40054, '7:报警清除', '7:Alarm clear');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40060, '06:转矩限制', '06:Torque limit');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40061, '20:指令完成', '20:Command done');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40062, '21:路径完成', '21:Path done');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40063, '22:回零完成', '22:Homing done');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40064, '23:到位完成', '23:In position');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40065, '24:抱闸', '24:Brake');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40066, '25:报警', '25:Alarm');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40549, '有 %d 个参数未能写入驱动器，驱动器保持原值：%s', '%d parameters could not be written to the drive; the drive keeps what it held:%s');

-- counts of one (the plural texts above take every other count)
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40560, '有 %d 个参数未下载：没有可发送的数值（未从驱动器读到、文件中没有该值，或超出范围）。', '%d parameter was not downloaded: it had no value to send (not read from the drive, not held by the file, or outside its range).');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40561, '有 %d 个参数读取失败，文件未保存。', '%d parameter could not be read: the file was not saved.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40562, '文件中有 %d 行地址无效，已跳过：%s', '%d line of the file has no valid address and was skipped:%s');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40563, '有 %d 个参数读取失败。', '%d parameter could not be read from the drive.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40564, '有 %d 个参数未能写入驱动器，驱动器保持原值：%s', '%d parameter could not be written to the drive; the drive keeps what it held:%s');

-- values of a file that are no number or lie outside their range, and a value the drive refused
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40565, '文件中以下各行的数值不是整数或超出范围，这些数值未载入：%s', 'On these lines of the file the value is not a whole number or lies outside its range; those values were not loaded:%s');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40566, '第 %d 行', 'line %d');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40567, '%s：驱动器未接受数值 %s，列表显示驱动器中的数值。', '%s: the drive did not take the value %s. The list shows the value the drive holds.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40554, '有 %d 行未下载：其寄存器不是本驱动器的参数。', '%d rows were not downloaded: their register is not a parameter of this drive.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40555, '有 %d 行未下载：其寄存器不是本驱动器的参数。', '%d row was not downloaded: its register is not a parameter of this drive.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40556, '%s：寄存器 %d 不是本驱动器的参数，未写入任何数值。', '%s: register %d is not a parameter of this drive. Nothing was written.');

-- a list of another drive, a drive that stops answering during a transfer, long lists in a box
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40613, '列表中是 %s 的参数，而当前连接的是 %s。未写入任何数值：请读取本驱动器的参数，或打开本驱动器的参数文件。', 'The list holds the parameters of %s, but the connected drive is %s. Nothing was written: read the parameters of this drive, or open a parameter file of it.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40614, '列表来自 %s 的参数文件，而当前连接的是 %s。仍要将其数值写入本驱动器吗？', 'The list comes from a parameter file of %s, but the connected drive is %s. Write its values into this drive anyway?');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40615, '驱动器无应答：读取在 %d/%d 个参数后结束，没有数值的行未读取。', 'The drive does not answer: the read ended after %d of %d parameters. The rows without a value were not read.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40616, '驱动器无应答：下载在 %d/%d 个参数后结束，其余参数未写入。驱动器恢复应答后请重新读取参数。', 'The drive does not answer: the download ended after %d of %d parameters, and the others were not written. Read the parameters again once the drive answers.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40617, '驱动器无应答：读取在 %d/%d 个参数后结束，文件未保存。', 'The drive does not answer: the read ended after %d of %d parameters, and the file was not saved.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40618, '……另有 %d 项', '... and %d more');
