-- Texts of the test-run window and the inertia identification page (Chinese and English).

INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39029, '下载', 'Download');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39035, '运行', 'Run');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39040, '正转', 'Jog CW');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39041, '反转', 'Jog CCW');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39049, '点动及往复运行', 'Jog and reciprocating run');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39117, '试运行', 'Test run');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39118, '驱动器当前不允许试运行使能：外部使能信号有效。', 'The drive refuses the test-mode servo enable: its external enable input is on.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39119, '驱动器当前不允许试运行使能：电机正在运行。', 'The drive refuses the test-mode servo enable: the motor is running.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39120, '驱动器当前不允许试运行使能：主电源未就绪。', 'The drive refuses the test-mode servo enable: its main power is not ready.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44705, '收起', 'Less');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44706, '更多设置', 'More settings');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44730, '屏蔽外部使能', 'Ignore the external enable input');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (45030, '预设惯量比', 'Preset inertia ratio');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (45032, '当前位置', 'Current position');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (45033, '伺服使能', 'Servo on/off');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (45034, '设为位置1', 'Set position 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (45035, '设为位置2', 'Set position 2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97170, '驱动器没有应答，无法得知其伺服状态，未发送任何命令。', 'The drive did not answer: its servo state is not known, and nothing was sent.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97171, '驱动器未打开伺服使能（试运行模式未进入）。', 'The drive did not switch the servo on (test mode was not entered).');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97172, '驱动器未确认关闭伺服使能：它仍报告伺服使能，或没有应答。', 'The drive did not confirm the servo off: it still reports the servo on, or did not answer.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97173, '驱动器未接受停止命令，往复运行可能仍在进行。', 'The drive did not take the stop command: the run may still be under way.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97174, '驱动器未接受运行命令。', 'The drive did not take the run command.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97175, '驱动器未接受点动命令，点动已结束。', 'The drive did not take the jog command: the jog has ended.');
