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
