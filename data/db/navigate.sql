-- Navigation tree of the main window, one row per node; a series sees the rows whose
-- SupportSeries names it, in NodeNumber order (a parent always has the lower number).
-- NodeData: page id opened by a double click, 0 a folder, -1 a function the series lacks.
-- Icon numbers:
--    1  folder
--    2  parameter list
--    3  set-up wizard
--    4  control mode, command and electronic gear pages
--    5  gain and loop tuning pages
--    6  limit and protection pages
--    7  digital I/O and brake pages
--    8  motor and encoder pages
--    9  monitoring (status monitor, oscilloscope)
--   10  alarms
--   11  test run and inertia identification
--   12  PR path programming
--   13  object dictionary and register tools
--   14  connection
--   15  function the series does not offer (NodeData -1)
-- Series with a fieldbus (object dictionary): NRT,NRF,NRG; with PR programming: PQW,ZEL,XK,YB,NRG.

INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (100, '参数', 0, '--', 1, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (110, '参数列表', 151, '参数', 2, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (120, '设置向导', 154, '参数', 3, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (200, '驱动器设置', 0, '--', 1, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (205, '控制模式与指令', 197, '驱动器设置', 4, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (210, '电子齿轮', 205, '驱动器设置', 4, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (215, '增益调整', 221, '驱动器设置', 5, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (220, '位置环', 189, '驱动器设置', 5, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (225, '速度环', 188, '驱动器设置', 5, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (230, '电流环', 190, '驱动器设置', 5, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (235, '限制设置', 186, '驱动器设置', 6, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (240, '数字I/O', 196, '驱动器设置', 7, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (245, '制动器', 182, '驱动器设置', 7, 'PQV,PQW,NRT,ZEL,NRF,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (246, '制动器', -1, '驱动器设置', 15, 'XK,YB');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (250, '电机设置', 204, '驱动器设置', 8, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (255, '编码器设置', 187, '驱动器设置', 8, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (260, '报警阈值', 185, '驱动器设置', 6, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (300, '诊断', 0, '--', 1, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (310, '状态监视', 206, '诊断', 9, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (320, '示波器', 152, '诊断', 9, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (330, '报警信息', 210, '诊断', 10, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (400, '工具', 0, '--', 1, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (410, '试运行', 216, '工具', 11, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (420, '惯量辨识', 231, '工具', 11, 'PQV,PQW,NRT,ZEL,NRF,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (421, '惯量辨识', -1, '工具', 15, 'XK,YB');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (430, 'PR路径编程', 319, '工具', 12, 'PQW,ZEL,XK,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (440, '对象字典', 310, '工具', 13, 'NRT,NRF,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (450, '对象字典工具', 316, '工具', 13, 'NRT,NRF,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (460, '寄存器工具', 317, '工具', 13, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (470, '通信连接', 132, '工具', 14, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');

INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (100, 'Parameters', 0, '--', 1, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (110, 'Parameter list', 151, 'Parameters', 2, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (120, 'Set-up wizard', 154, 'Parameters', 3, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (200, 'Drive settings', 0, '--', 1, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (205, 'Control command', 197, 'Drive settings', 4, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (210, 'Electronic gear', 205, 'Drive settings', 4, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (215, 'Gain adjustment', 221, 'Drive settings', 5, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (220, 'Position loop', 189, 'Drive settings', 5, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (225, 'Speed loop', 188, 'Drive settings', 5, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (230, 'Current loop', 190, 'Drive settings', 5, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (235, 'Limits', 186, 'Drive settings', 6, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (240, 'Digital I/O', 196, 'Drive settings', 7, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (245, 'Brake', 182, 'Drive settings', 7, 'PQV,PQW,NRT,ZEL,NRF,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (246, 'Brake', -1, 'Drive settings', 15, 'XK,YB');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (250, 'Motor', 204, 'Drive settings', 8, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (255, 'Encoder', 187, 'Drive settings', 8, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (260, 'Alarm thresholds', 185, 'Drive settings', 6, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (300, 'Diagnostics', 0, '--', 1, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (310, 'Status monitor', 206, 'Diagnostics', 9, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (320, 'Oscilloscope', 152, 'Diagnostics', 9, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (330, 'Alarms', 210, 'Diagnostics', 10, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (400, 'Tools', 0, '--', 1, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (410, 'Test run', 216, 'Tools', 11, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (420, 'Inertia identification', 231, 'Tools', 11, 'PQV,PQW,NRT,ZEL,NRF,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (421, 'Inertia identification', -1, 'Tools', 15, 'XK,YB');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (430, 'PR programming', 319, 'Tools', 12, 'PQW,ZEL,XK,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (440, 'Object dictionary', 310, 'Tools', 13, 'NRT,NRF,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (450, 'Object dictionary tool', 316, 'Tools', 13, 'NRT,NRF,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (460, 'Register tool', 317, 'Tools', 13, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
INSERT INTO NavigateTreeTable_EN (NodeNumber, NodeName, NodeData, ParentName, Icon, SupportSeries) VALUES (470, 'Connection', 132, 'Tools', 14, 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG');
