-- Texts of the PR window's four pages (Chinese and English).

-- PR window pages: range message, path 0 write
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39132, '%s 必须在 %d 和 %d 之间。', '%s must lie between %d and %d.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39158, '写入错误', 'Write error');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39159, '驱动器未接收路径 0，未启动任何运动。', 'The drive did not take path 0; nothing was started.');

-- control settings page
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44004, '回零高速', 'Homing high speed');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44005, '回零低速', 'Homing low speed');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44006, '回零加速时间', 'Homing acceleration time');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44007, '回零减速时间', 'Homing deceleration time');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44008, '限位停止时间', 'Limit stop time');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44009, '急停时间', 'Emergency stop time');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44010, '绝对位置记忆', 'Absolute position memory');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44011, 'Z 脉冲回零', 'Homing with Z pulse');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44072, '控制设置', 'Control settings');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44075, '回零设置', 'Homing settings');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44076, '回零方向', 'Homing direction');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44077, '停止时间', 'Stop times');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44078, '上升沿触发', 'Rising edge');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44079, '双边沿触发', 'Both edges');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44080, '上电回零', 'Homing at power-up');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44081, '软件限位', 'Software limit');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44082, '正向限位', 'Positive limit');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44083, '负向限位', 'Negative limit');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44087, '反向', 'Reverse');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44088, '正向', 'Forward');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44089, '回零后移动到', 'Then move to');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44090, '回零方式', 'Homing method');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44091, '原点位置', 'Origin position');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44092, '加速时间', 'Acceleration time');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44093, '高速', 'High speed');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44094, '低速', 'Low speed');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44095, '减速时间', 'Deceleration time');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44096, '限位停止时间', 'Limit stop time');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44097, '急停时间', 'Emergency stop time');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44183, '触发方式', 'Path trigger edge');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44184, '限位', 'Limits');

-- path table page, mode editor and legend
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44012, '字节', 'Byte');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44056, '无', 'None');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44057, '位置', 'Position');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44058, '速度', 'Velocity');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44059, '回零', 'Homing');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44060, 'ABS 绝对', 'ABS');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44061, 'INC 增量', 'INC');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44062, 'REL 相对', 'REL');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44063, 'CAP 捕获', 'CAP');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44064, '路径 %d', 'Path %d');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44065, '路径', 'Path');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44066, '模式', 'Mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44067, '位置', 'Position');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44068, '速度', 'Speed');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44069, '加速时间', 'Acc. time');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44070, '减速时间', 'Dec. time');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44071, '延时', 'Delay');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44105, '模式字', 'Mode word');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44106, '类型', 'Type');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44107, '指令', 'Command');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44108, '跳转', 'Jump');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44109, '可中断', 'Interrupt');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44110, '连续', 'Continuous');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44150, 'XXXXH：十六进制模式字', 'XXXXH: the mode word in hexadecimal');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44151, '中断：', 'Interrupt:');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44152, '!  可中断当前路径', '!  interrupts the running path');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44153, '_  不中断', '_  waits for it');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44155, '类型：', 'Type:');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44156, 'P  位置运动', 'P  position move');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44157, 'V  速度运行', 'V  velocity run');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44158, 'HOME  回零', 'HOME  homing');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44159, 'END  程序结束', 'END  end of the programme');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44160, '指令：', 'Command:');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44161, 'ABS  绝对位置', 'ABS  absolute');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44162, 'INC  相对指令位置', 'INC  from the command');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44163, 'REL  相对电机位置', 'REL  from the motor');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44164, 'CAP  相对捕获位置', 'CAP  from the capture');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44166, '跳转：', 'Jump:');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44167, 'CJ n  连续跳转到路径 n', 'CJ n  continuous jump to n');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44168, 'SJ n  单次跳转到路径 n', 'SJ n  single jump to n');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44169, 'END  不跳转', 'END  no jump');

-- hand operation page
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44098, '运动操作', 'Motion');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44099, '路径触发', 'Path trigger');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44100, '指令位置', 'Command position');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44101, '电机位置', 'Motor position');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44102, '设置零点', 'Set zero');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44103, '紧急停止', 'Emergency stop');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44181, '驱动器未接收该命令。', 'The drive did not take the command.');

-- PR parameter list page
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44180, '驱动器未接收 %s = %s，列表保留原值。', 'The drive did not take %s = %s; the list keeps the old value.');
