-- Texts of the main program's user interface, by LanId (Chinese and English).
-- Parameter labels (60000..60799) live in a file of their own.

-- database access
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39000, '无法从数据库读取数据：记录集未能打开。', 'Cannot read from the database: the record set did not open.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39001, '数据库错误', 'Database error');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39002, '（已读取 %d 行）', ' (rows read: %d)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39003, '数据库访问错误', 'Database access error');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39004, '打开数据库', 'Open database');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39005, '读取 %s 出错', 'Error reading %s');

-- common buttons
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39010, '确定', 'OK');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39011, '取消', 'Cancel');

-- connection window
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39045, '连接', 'Connect');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39046, '断开', 'Disconnect');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39047, '在线模式', 'Online mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39048, '离线模式', 'Offline mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39115, '连接失败', 'Connection failed');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39116, '驱动器无应答，请检查端口、通信线缆和驱动器电源。', 'The drive does not answer. Check the port, the cable and the drive''s power supply.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97102, '无法打开端口 %s：端口不存在或已被其他程序占用。', 'The port %s cannot be opened: it is missing or in use by another program.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97103, '站号必须在 1 到 247 之间。', 'The station number must be between 1 and 247.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39112, '%s %s：驱动器未接受数值 %s。', '%s %s: the drive did not take the value %s.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97104, '上传未完成：%d 个数据块（共 %d 个）未能从驱动器读取。以下参数保持原值：%s', 'The upload is incomplete: %d of %d blocks could not be read from the drive. These parameters keep the values they had before:%s');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97105, '下载未完成：驱动器未接受以下参数的数值。它们可能与显示值不符，仍标记为已修改：%s', 'The download is incomplete: the drive did not take the values of these parameters. They may not hold the values shown and stay marked as modified:%s');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97186, '%s = %s：超出驱动器的范围 %s 至 %s，未发送', '%s = %s: outside the drive''s limits %s to %s, not sent');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39505, '通信连接', 'Connection');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40600, '驱动器型号', 'Drive model');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40610, 'PQV', 'PQV');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40611, 'ZEL', 'ZEL');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40612, 'XK', 'XK');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40613, 'GLYD', 'GLYD');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40614, 'NVQ', 'NVQ');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40620, '连接方式', 'Connection type');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40621, '端口', 'Port');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40622, '站号', 'Station No.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40630, '系列', 'Series');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40633, 'I/O 点数', 'I/O count');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40634, '软件版本', 'Software version');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43745, '刷新', 'Refresh');

-- drive identification
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39100, '驱动器识别', 'Drive identification');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39102, '无法读取驱动器识别信息，请检查站号和通信线缆。', 'Cannot read the drive identification. Check the station number and the cable.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97602, '端口 %s 重新连接后应答的是另一台驱动器（%s），而不是原先连接的 %s。连接已断开，以免使用原驱动器的参数表。请重新连接。', 'After the reconnect another drive answers on %s: %s, in place of %s. The connection has been ended so that the first drive''s tables are not used for it: connect again.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44600, 'PQV 系列', 'PQV series');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44601, 'PQW 系列', 'PQW series');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44602, 'NRT 系列', 'NRT series');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44603, 'ZEL 系列', 'ZEL series');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44604, 'XK 系列', 'XK series');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44605, 'NRF 系列', 'NRF series');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44606, 'YB 系列', 'YB series');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44607, 'NRG 系列', 'NRG series');

-- main window: status bar, toolbar tips, toolbar picture, system menu
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39500, '已连接', 'Connected');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39501, '未连接', 'Not connected');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39502, '连接中断', 'Connection lost');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39510, '伺服使能', 'Servo on');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39511, '伺服未使能', 'Servo off');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39550, '伺服驱动', 'Servo Drive');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39551, '调试平台', 'Commissioning');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39555, 'Tarnwell 伺服调试软件', 'Tarnwell servo commissioning software');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39600, '对象字典', 'Object dictionary');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39601, '惯量辨识', 'Inertia identification');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39602, '参数管理', 'Parameter manager');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39603, '报警信息', 'Alarm information');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39604, '无报警', 'No alarm');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40105, '报警', 'Alarm');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40402, '试运行', 'Test run');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40603, '无法打开位图文件。', 'Cannot open the bitmap file.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40604, '位图文件无效，需要 24 位 BMP 文件。', 'The bitmap file is not valid; a 24-bit BMP file is required.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40607, '内存不足，无法载入位图。', 'Not enough memory to load the bitmap.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41108, '示波器', 'Oscilloscope');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95101, 'Tarnwell 伺服工具', 'Tarnwell servo tool');

-- navigation tree
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39110, '功能不可用', 'Not available');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39111, '所连接的驱动器不支持此功能。', 'The connected drive does not support this function.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40208, '伺服驱动器', 'Servo drive');

-- page opening: exclusive pages and missing features
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39154, '无法打开页面', 'Cannot open page');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39155, '%s已打开，请先将其关闭。', '%s is already open. Close it first.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39156, '功能不支持', 'Not supported');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39157, '当前驱动器不支持%s功能。', 'The connected drive does not support the %s function.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43980, '对象字典', 'Object dictionary');

-- main window commands: save prompt, software reset, save, platform information, parameter document
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39113, '软件复位', 'Software reset');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39114, '确定要复位驱动器吗？复位期间通信将暂时断开。', 'Reset the drive now? The link is closed during the reset.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39160, '保存参数', 'Save parameters');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39161, '参数已写入驱动器。', 'The parameters have been written to the drive.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39162, '未保存到 EEPROM 的参数在断电后丢失。', 'Values not saved to EEPROM are lost at power-off.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39163, '是否立即保存到 EEPROM？', 'Save them to EEPROM now?');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40404, '平台信息', 'Platform information');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40524, '参数已保存到 EEPROM。', 'Parameters saved to EEPROM.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40525, '参数保存失败或超时。', 'Saving the parameters failed or timed out.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40526, '保存参数', 'Save parameters');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97600, '找不到 %s。', '%s is not there.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97601, '无法打开 %s：本机没有可显示它的程序。', '%s cannot be opened: no program on this computer shows it.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97603, '找不到工具：%s', 'Tool not found: %s');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97604, '无法启动工具：%s', 'Tool could not be started: %s');

-- editable lists
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39128, '输入无效', 'Invalid input');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39130, '超出范围', 'Out of range');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39131, '输入值超出允许范围。', 'The value is outside the allowed range.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39140, '驱动器当前状态下不能修改数值。', 'Values cannot be changed in the drive''s present state.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39141, '输入的不是有效数值。', 'The text entered is not a valid number.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39142, '只读', 'Read-only');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39143, '该项为只读，不能修改。', 'This entry is read-only and cannot be changed.');

-- oscilloscope plot: refused zoom, colour menu
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39150, '无法放大', 'Cannot zoom in');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39151, '所选区域无法再放大：区域太小、纵向范围无效，或已达到最大放大级别。请框选更大的区域，或在图中单击以缩小。', 'The selected area cannot be zoomed into: it is too small, its vertical range is not valid, or the deepest zoom level is reached. Drag a larger box, or click in the plot to zoom out.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41102, '背景颜色', 'Background colour');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41103, '通道1颜色', 'Channel 1 colour');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41104, '通道2颜色', 'Channel 2 colour');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41105, '通道3颜色', 'Channel 3 colour');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41106, '通道4颜色', 'Channel 4 colour');

-- parameter manager
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39033, '帮助', 'Help');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39126, '正在传输', 'Busy');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39127, '数据传输正在进行，请等待其完成。', 'A transfer is in progress. Please wait until it has finished.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40511, '地址', 'Address');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40512, '编号', 'No.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40513, '名称', 'Name');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40514, '设定值', 'Value');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40515, '最小值', 'Min');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40516, '最大值', 'Max');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40517, '默认值', 'Default');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40518, '单位', 'Unit');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40519, '说明', 'Remark');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40531, '打开参数文件', 'Open parameter file');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40539, '从驱动器上传', 'Upload from drive');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40540, '下载到驱动器', 'Download to drive');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40541, '参数比较', 'Compare parameters');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40542, '保存到 EEPROM', 'Save to EEPROM');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40549, '参数管理', 'Parameter manager');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43912, '参数另存为', 'Save parameter file as');

-- parameter transfers: modified list, factory restore
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39108, '请至少选择一组要恢复的参数。', 'Select at least one group of parameters to restore.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39109, '伺服已使能，请先关闭使能再恢复参数。', 'The servo is on. Turn it off before restoring parameters.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40527, '确定要将所选参数恢复为出厂值吗？', 'Restore the selected parameters to factory values?');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40528, '恢复出厂设置', 'Restore factory settings');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40530, '恢复出厂设置失败或超时。', 'Factory restore failed or timed out.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40550, '厂家参数（全部）', 'Manufacturer parameters (all)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40551, '驱动器参数', 'Drive parameters');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40552, '电机参数', 'Motor parameters');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40553, '已修改的参数', 'Modified parameters');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43005, '参数号', 'Parameter No.');

-- parameter file
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39124, '参数文件错误', 'Parameter file error');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39125, '文件中有无效的行，或根本没有行；读取已在该处停止。', 'The file holds an invalid line, or no line at all; reading stopped there.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39148, '无法打开文件进行写入（文件可能是只读的），未写入任何内容。', 'Cannot open the file for writing (it may be write-protected); nothing was written.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39149, '无法写入文件（例如磁盘已满），原文件保持不变。', 'The file could not be written (the disk may be full); the file on disk was left as it was.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97100, '无法读取文件 %s。', 'The file %s cannot be read.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97101, '文件 %s 大于 %d MB，不是参数文件，未读取任何内容。', 'The file %s is larger than %d MB: it is no parameter file, and nothing was read.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97180, '文件 %s 的第 %d 行无效，读取已在该行停止。', 'The file %s cannot be read beyond line %d: that line is not valid.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97181, '文件 %s 的读取已在第 %d 行停止：数值 %d 超出 %s 的范围 %d 至 %d。', 'The file %s cannot be read beyond line %d: the value %d of %s lies outside its limits %d to %d.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97182, '该行之前的 %d 行已读取。', 'The %d lines before it were read.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97183, '文件中的内容均未采用。', 'Nothing of the file was taken.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97184, '文件 %s 中没有可读取的数值，未读取任何内容。', 'The file %s holds no values that can be read: nothing was read.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40537, '打开参数文件', 'Open parameter file');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43983, '保存参数文件', 'Save parameter file');

-- parameter compare
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39121, '参数比较', 'Parameter compare');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39122, '请为选择了文件的一侧指定参数文件。', 'Choose a parameter file for each side that compares a file.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39123, '两侧的比较来源相同，请选择不同的来源。', 'Both sides name the same source. Choose two different sources.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40532, '编号', 'No.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40533, '值 1', 'Value 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40534, '值 2', 'Value 2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40535, '参数文件', 'Parameter file');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40536, '驱动器当前值', 'Current drive values');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40538, '选择参数文件', 'Select parameter file');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40543, '比较来源', 'Compare sources');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40544, '来源 1', 'Source 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40545, '来源 2', 'Source 2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40548, '比较', 'Compare');

-- I/O pins: columns, polarity, function assignment, digital I/O page
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39023, '输入', 'Inputs');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39024, '输出', 'Outputs');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43000, '地址', 'Address');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43001, '端子', 'Pin');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43002, '功能', 'Function');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43003, '状态', 'State');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43004, '极性', 'Polarity');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43010, '0:常开', '0:Normally open');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43011, '1:常闭', '1:Normally closed');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43050, '功能重复', 'Function in use');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43051, '该功能已分配给其他端子。', 'This function is already assigned to another pin.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43738, '输入', 'Inputs');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43739, '输出', 'Outputs');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43800, '数字 I/O', 'Digital I/O');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43801, '输入状态', 'Input states');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43802, '输出状态', 'Output states');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43803, '功能设置', 'Function assignment');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43804, '未定义功能', 'Undefined function');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97106, '驱动器未接受全部设置值，或有数值未能读取。请检查数值和连接后重新写入。', 'The drive did not take every value, or a value could not be read. Check the values and the connection, then write them again.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97300, '以下输入不是有效数值，未写入：', 'Not a number, not written:');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97302, '%s：允许范围 %s 至 %s。', '%s: from %s to %s.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97301, '驱动器无应答，以下数值未写入或未经驱动器确认：', 'No answer from the drive; not written, or not confirmed by the drive:');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97350, '驱动器拒绝了以下数值（例如超出其范围），驱动器保留原值：', 'Refused by the drive (beyond its limits, for example); the drive keeps its own value:');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97351, '%d：驱动器拒绝（异常代码 %d）', '%d: refused by the drive (exception %d)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97352, '驱动器拒绝了数值 %s（对象 %s，子索引 %s），驱动器保留原值。', 'The drive refused the value %s for object %s, sub-index %s; the drive keeps its own value.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97353, '驱动器拒绝了对象 %s（子索引 %s）：驱动器没有该对象，或不允许访问。', 'The drive refused object %s, sub-index %s: it has no such object, or does not allow access to it.');
-- a value the drive did not take, and why: its name, the value and the range the drive allows
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97203, '%s = %s 超出驱动器的限值（%s 至 %s）', '%s = %s is beyond the drive''s limits (%s to %s)');

-- set-up wizard: steps, summary, save page, motor list
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39030, '保存', 'Save');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42200, '电机选择', 'Motor selection');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42201, '控制模式选择', 'Control mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42202, '指令输入设置', 'Command input');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42203, '电子齿轮比设置', 'Electronic gear ratio');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42204, '分频输出设置', 'Divided pulse output');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42205, '输入/输出设置', 'Inputs / outputs');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43500, '请选择电机', 'Select a motor');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43600, '点击下方图片，将全部参数保存到 EEPROM。', 'Click the picture to save all parameters to EEPROM.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43700, '脉冲+方向', 'Pulse + direction');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43701, '正反向脉冲 (CW/CCW)', 'CW / CCW pulses');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43702, 'A/B 相正交脉冲', 'A/B phase pulses');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43704, '未知', 'Unknown');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43730, '上一步', 'Prev');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43731, '下一步', 'Next');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43732, '开始', 'Start');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43733, '完成', 'Finish');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43736, '参数设置向导', 'Setup wizard');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43737, '基本信息', 'Basic information');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43740, '电机型号', 'Motor model');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43741, '控制模式', 'Control mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43742, '指令方式', 'Command mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43743, '每转脉冲数', 'Pulses per revolution');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43744, '分频输出', 'Divided output');

-- command input pages: position, speed, torque, fieldbus; tuning mode list
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42000, '0:无效', '0:Off');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42001, '1:零速箝位输入有效时速度指令为零', '1:Zero speed while the ZEROSPD input is on');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42002, '2:指令低于箝位电平时速度为零', '2:Zero speed below the clamp level');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42003, '3:低于箝位电平时位置锁定', '3:Position lock below the clamp level');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42010, '指令输入增益', 'Command input gain');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42011, '加减速', 'Acceleration / deceleration');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42012, '零速箝位', 'Zero-speed clamp');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42013, '模拟量零偏', 'Analog offset');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42100, '0:无效', '0:Off');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42101, '1:标准模式', '1:Standard');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42102, '2:定位模式', '2:Positioning');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42110, '运动极性 (607E)', 'Motion polarity (607E)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42111, '位置模式', 'Position mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42112, '速度模式', 'Speed mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42113, '转矩模式', 'Torque mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42114, '反向', 'Reverse');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42115, '正向', 'Normal');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42400, '0:模拟量转矩指令', '0:Analog torque command');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42401, '2:内部转矩指令', '2:Internal torque command');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43100, '内部速度', 'Internal speeds');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43101, '加减速', 'Acceleration / deceleration');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95020, '0:模拟量速度指令', '0:Analog speed command');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95021, '1:内部 4 段速度', '1:4 internal speeds');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95022, '2:内部 8 段速度', '2:8 internal speeds');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95023, '3:内部速度+模拟量', '3:Internal speeds + analog');

-- control mode list
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95000, '0:位置模式', '0:Position mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95001, '1:速度模式', '1:Speed mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95002, '2:转矩模式', '2:Torque mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95003, '3:位置/速度模式', '3:Position / speed mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95004, '4:位置/转矩模式', '4:Position / torque mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95005, '5:速度/转矩模式', '5:Speed / torque mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95006, '6:PR 模式', '6:PR mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95007, '7:预留', '7:Reserved');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95008, '8:CAN 总线模式', '8:CAN bus mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95009, '9:EtherCAT 模式', '9:EtherCAT mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (95010, '10:CANopen 模式', '10:CANopen mode');

-- electronic gear and divided pulse output pages
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42800, '每转指令单位数', 'Command units per revolution');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42801, '齿轮比：电机转数', 'Gear ratio: motor revolutions');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42802, '齿轮比：轴转数', 'Gear ratio: shaft revolutions');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42803, '每转指令脉冲数', 'Command pulses per revolution');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42804, '齿轮比分子', 'Gear ratio numerator');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42805, '齿轮比分母', 'Gear ratio denominator');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42806, '齿轮比', 'Gear ratio');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42807, '滚珠丝杠：每转脉冲数 = 丝杠导程 ÷ 脉冲当量', 'Ball screw: pulses per revolution = screw lead / travel per pulse');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42808, '例：导程 10 mm，脉冲当量 0.001 mm，每转 10000 P', 'Example: lead 10 mm, 0.001 mm per pulse: 10000 P');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42809, '齿轮齿条：每转脉冲数 = π × 齿轮分度圆直径 ÷ 脉冲当量', 'Rack and pinion: pulses per revolution = π × pinion pitch diameter / travel per pulse');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42810, '例：直径 20 mm，脉冲当量 0.01 mm，每转约 6283 P', 'Example: diameter 20 mm, 0.01 mm per pulse: about 6283 P');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42900, '设定值为电机每转一圈输出的 A/B 相脉冲数。', 'The value is the number of A/B phase pulses output per motor revolution.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42901, '上位机四倍频计数后，每转计数为设定值的 4 倍。', 'With 4x decoding the host counts four times the value per revolution.');

-- gain adjustment and filters
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39042, '频率', 'Frequency');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39043, '宽度', 'Width');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39044, '深度', 'Depth');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42105, '0:自适应滤波无效', '0:Adaptive filter off');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (42106, '1:自适应滤波有效', '1:Adaptive filter on');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44300, '增益调整', 'Gain adjustment');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44301, '增益', 'Gains');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44302, '指令滤波', 'Command filter');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44303, '陷波滤波', 'Notch filter');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44304, '振动抑制', 'Vibration suppression');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44310, '第 1 陷波器', 'Notch filter 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44311, '第 2 陷波器', 'Notch filter 2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44312, '第 3 陷波器', 'Notch filter 3');

-- loop pages
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (45040, '电流环', 'Current loop');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (45041, '位置环', 'Position loop');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (45042, '速度环', 'Speed loop');

-- limit pages
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44500, '限制设置', 'Limits');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44501, '第 1 转矩限制', 'Torque limit 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44502, '第 2 转矩限制', 'Torque limit 2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44503, '两个最高转速设定中较小者生效。', 'The lower of the two maximum speed settings is in effect.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44510, '正向位置限制 (607D:01)', 'Positive position limit (607D:01)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44511, '负向位置限制 (607D:02)', 'Negative position limit (607D:02)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44512, '最大转矩 (6072)', 'Maximum torque (6072)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44513, '最高电机转速 (6080)', 'Maximum motor speed (6080)');

-- brake page
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39037, '常开', 'Normally open');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39038, '常闭', 'Normally closed');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (45000, '抱闸设置', 'Brake settings');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (45001, '抱闸时序', 'Brake timing');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (45002, '抱闸输出', 'Brake output');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (45003, '抱闸输出端子', 'Brake output pin');

-- control command and electronic gear pages
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39039, '控制指令', 'Control command');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (45020, '电子齿轮', 'Electronic gear');

-- motor and encoder windows
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44200, '电机设置', 'Motor settings');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44201, '电机参数', 'Motor parameters');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44202, '编码器角度', 'Encoder angle');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44400, '编码器设置', 'Encoder settings');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44401, '绝对值编码器', 'Absolute encoder');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44402, '编码器角度', 'Encoder angle');

-- input pin functions, common drive types (text = 90600 + function code)
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90600, '[0]无功能', '[0]No function');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90601, '[1]POT 正向驱动禁止', '[1]POT Positive drive prohibition');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90602, '[2]NOT 负向驱动禁止', '[2]NOT Negative drive prohibition');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90603, '[3]SRV-ON 伺服使能', '[3]SRV-ON Servo on');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90604, '[4]A-CLR 报警清除', '[4]A-CLR Alarm clear');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90605, '[5]C-MODE 控制模式切换', '[5]C-MODE Control mode switch');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90606, '[6]GAIN 增益切换', '[6]GAIN Gain switch');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90607, '[7]位置偏差计数器清零', '[7]Position deviation counter clear');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90608, '[8]INH 指令脉冲禁止', '[8]INH Command pulse inhibit');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90609, '[9]TL-SEL 转矩限制切换', '[9]TL-SEL Torque limit switch');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90610, '[A]VS-SEL1 振动抑制切换 1', '[A]VS-SEL1 Vibration suppression switch 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90611, '[B]VS-SEL2 振动抑制切换 2', '[B]VS-SEL2 Vibration suppression switch 2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90612, '[C]DIV1 指令分倍频切换 1', '[C]DIV1 Command divider switch 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90613, '[D]DIV2 指令分倍频切换 2', '[D]DIV2 Command divider switch 2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90614, '[E]INTSPD1 内部速度选择 1', '[E]INTSPD1 Internal speed select 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90615, '[F]INTSPD2 内部速度选择 2', '[F]INTSPD2 Internal speed select 2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90616, '[10]INTSPD3 内部速度选择 3', '[10]INTSPD3 Internal speed select 3');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90617, '[11]ZEROSPD 零速箝位', '[11]ZEROSPD Zero-speed clamp');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90618, '[12]VC-SIGN 速度指令符号', '[12]VC-SIGN Speed command sign');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90619, '[13]TC-SIGN 转矩指令符号', '[13]TC-SIGN Torque command sign');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90620, '[14]E-STOP 强制报警（急停）', '[14]E-STOP Forced alarm (emergency stop)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90621, '[15]J-SEL 惯量比切换', '[15]J-SEL Inertia ratio switch');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90622, '[16]HOME-SWITCH 回零开关', '[16]HOME-SWITCH Homing switch');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90623, '[17]PROBE1 探针输入 1', '[17]PROBE1 Probe input 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90624, '[18]预留', '[18]Reserved');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90625, '[19]预留', '[19]Reserved');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90626, '[1A]预留', '[1A]Reserved');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90627, '[1B]预留', '[1B]Reserved');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90628, '[1C]预留', '[1C]Reserved');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90629, '[1D]预留', '[1D]Reserved');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90630, '[1E]预留', '[1E]Reserved');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90631, '[1F]预留', '[1F]Reserved');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90632, '[20]CTRG 路径触发 (PR)', '[20]CTRG Path trigger (PR)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90633, '[21]HOME 回零触发 (PR)', '[21]HOME Homing trigger (PR)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90634, '[22]STP 急停触发 (PR)', '[22]STP Emergency stop trigger (PR)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90635, '[23]PJOG 正向点动 (PR)', '[23]PJOG Jog positive (PR)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90636, '[24]NJOG 反向点动 (PR)', '[24]NJOG Jog negative (PR)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90637, '[25]PL 正向限位 (PR)', '[25]PL Positive limit (PR)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90638, '[26]NL 负向限位 (PR)', '[26]NL Negative limit (PR)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90639, '[27]ORG 原点信号 (PR)', '[27]ORG Home sensor (PR)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90640, '[28]ADD0 路径地址位 0 (PR)', '[28]ADD0 Path address bit 0 (PR)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90641, '[29]ADD1 路径地址位 1 (PR)', '[29]ADD1 Path address bit 1 (PR)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90642, '[2A]ADD2 路径地址位 2 (PR)', '[2A]ADD2 Path address bit 2 (PR)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90643, '[2B]ADD3 路径地址位 3 (PR)', '[2B]ADD3 Path address bit 3 (PR)');

-- output pin functions, common drive types
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90800, '[0]无功能', '[0]No function');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90801, '[1]ALARM 报警', '[1]ALARM Alarm');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90802, '[2]SRDY 伺服准备好', '[2]SRDY Servo ready');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90803, '[3]BRK-OFF 抱闸释放', '[3]BRK-OFF Brake release');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90804, '[4]INP1 定位完成', '[4]INP1 Positioning complete');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90805, '[5]AT-SPEED 速度到达', '[5]AT-SPEED Speed reached');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90806, '[6]TLC 转矩限制中', '[6]TLC Torque limiting');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90807, '[7]ZSP 零速检出', '[7]ZSP Zero speed detected');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90808, '[8]V-COIN 速度一致', '[8]V-COIN Speed coincidence');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90809, '[9]WARN1 警告 1', '[9]WARN1 Warning 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90810, '[A]WARN2 警告 2', '[A]WARN2 Warning 2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90811, '[B]P-CMD 有位置指令', '[B]P-CMD Position command present');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90812, '[C]INP2 定位完成 2', '[C]INP2 Positioning complete 2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90813, '[D]V-LIMIT 速度限制中', '[D]V-LIMIT Speed limiting');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90814, '[E]ALM-ATB 报警属性', '[E]ALM-ATB Alarm attribute');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90815, '[F]V-CMD 有速度指令', '[F]V-CMD Speed command present');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90816, '[10]SET-BRAKE 抱闸动作', '[10]SET-BRAKE Brake engaged');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90817, '[11]ALARM-A 报警 A', '[11]ALARM-A Alarm A');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90818, '[12]SRV-ST 伺服使能状态', '[12]SRV-ST Servo-on state');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90819, '[14]CMP-OUT 位置比较输出', '[14]CMP-OUT Position compare output');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90820, '[20]CMD-OK 路径完成', '[20]CMD-OK Path complete');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90821, '[21]PROK 路径到位', '[21]PROK Path in position');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90822, '[22]HOME-OK 回零完成', '[22]HOME-OK Homing complete');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90823, '[23]SD0', '[23]SD0');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90824, '[24]SD1', '[24]SD1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90825, '[25]SD2', '[25]SD2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90826, '[26]SD3', '[26]SD3');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90827, '[27]SD4', '[27]SD4');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90828, '[28]SD5', '[28]SD5');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90829, '[29]SD6', '[29]SD6');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90830, '[2A]PR 警告', '[2A]PR warning');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90831, '[30]RS-485 通信超时', '[30]RS-485 communication time-out');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90832, '[70]指令 I/O', '[70]Command I/O');

-- input pin functions, XK and YB drive types
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90850, '[0]无功能', '[0]No function');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90851, '[20]CTRG 触发指令', '[20]CTRG Trigger command');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90852, '[21]HOME 回零信号', '[21]HOME Homing signal');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90853, '[22]STD 强制急停', '[22]STD Forced emergency stop');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90854, '[23]JOG+ 正向点动', '[23]JOG+ Jog positive');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90855, '[24]JOG- 反向点动', '[24]JOG- Jog negative');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90856, '[25]POT 正向限位', '[25]POT Positive limit');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90857, '[26]NOT 负向限位', '[26]NOT Negative limit');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90858, '[27]ORG 原点信号', '[27]ORG Home sensor');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90859, '[28]ADD0 路径地址位 0', '[28]ADD0 Path address bit 0');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90860, '[29]ADD1 路径地址位 1', '[29]ADD1 Path address bit 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90861, '[2A]ADD2 路径地址位 2', '[2A]ADD2 Path address bit 2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90862, '[2B]ADD3 路径地址位 3', '[2B]ADD3 Path address bit 3');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90863, '[9]TC-SEL 转矩切换', '[9]TC-SEL Torque switch');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90864, '[8]SRV-ON 使能', '[8]SRV-ON Enable');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90865, '[7]CLR 报警清除', '[7]CLR Alarm clear');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90866, '[1]POT 正向禁止', '[1]POT Positive prohibition');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90867, '[2]NOT 负向驱动禁止', '[2]NOT Negative drive prohibition');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90868, '[16]HOME-SWITCH 回零开关', '[16]HOME-SWITCH Homing switch');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90869, '[14]E-STOP 强制报警', '[14]E-STOP Forced alarm');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90870, '[17]PROBE1 探针输入 1', '[17]PROBE1 Probe input 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90871, '[18]PROBE2 探针输入 2', '[18]PROBE2 Probe input 2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90872, '[19]SEL-DEF 用户自定义输入', '[19]SEL-DEF User-defined input');

-- output pin functions, XK and YB drive types
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (91000, '[0]无功能', '[0]No function');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (91001, '[6]TQL 转矩限制', '[6]TQL Torque limit');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (91002, '[20]CMD-OK 指令完成', '[20]CMD-OK Command complete');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (91003, '[21]MC-OK 路径完成', '[21]MC-OK Path complete');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (91004, '[22]HOME-OK 回零完成', '[22]HOME-OK Homing complete');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (91005, '[23]INP 到位', '[23]INP In position');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (91006, '[24]BRK 抱闸', '[24]BRK Brake');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (91007, '[25]ALM 报警', '[25]ALM Alarm');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (91008, '[1]ALARM 报警', '[1]ALARM Alarm');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (91009, '[2]SRDY 伺服准备好', '[2]SRDY Servo ready');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (91010, '[3]BRK-OFF 抱闸释放', '[3]BRK-OFF Brake release');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (91011, '[4]INP1 到位 1', '[4]INP1 In position 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (91012, '[5]SEL-DEF-OUT 用户自定义输出', '[5]SEL-DEF-OUT User-defined output');
