-- Texts of the test page: its plot, its channels, its three modes.

-- plot control: refused zoom, colour menu
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39150, '无法放大', 'Cannot zoom in');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39151, '所选区域无法再放大：区域太小、纵向范围无效，或已达到最大放大级别。请框选更大的区域，或在图中单击以缩小。', 'The selected area cannot be zoomed into: it is too small, its vertical range is not valid, or the deepest zoom level is reached. Drag a larger box, or click in the plot to zoom out.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41102, '背景颜色', 'Background colour');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41103, '通道1颜色', 'Channel 1 colour');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41104, '通道2颜色', 'Channel 2 colour');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41105, '通道3颜色', 'Channel 3 colour');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41106, '通道4颜色', 'Channel 4 colour');

-- sampling
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39160, '读取采样数据失败：驱动器的应答不完整或无效。', 'Reading the samples failed: the drive''s answer was incomplete or not valid.');

-- channels (40011 stays empty: it is no entry of the lists)
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40000, '<--空-->', '<--None-->');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40001, '位置误差(P)', 'Position error (P)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40002, '速度反馈(rpm)', 'Speed feedback (rpm)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40003, '位置反馈(P)', 'Position feedback (P)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40004, '速度给定(rpm)', 'Speed command (rpm)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40005, '位置给定(P)', 'Position command (P)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40006, 'Q轴电流(mA)', 'Q-axis current (mA)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40007, '合成电流(mA)', 'Resultant current (mA)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40008, '母线电压(0.1V)', 'DC bus voltage (0.1 V)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40009, '加速度给定(R/S^2)', 'Acceleration command (r/s²)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40010, '加速度反馈(R/S^2)', 'Acceleration feedback (r/s²)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40011, '', '');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40012, 'A相电流反馈(mA)', 'Phase A current feedback (mA)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40013, 'B相电流反馈(mA)', 'Phase B current feedback (mA)');

-- test page
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40700, '通道', 'Channel ');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40702, '梯形波测试', 'Trapezoid run');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40703, '波形采样', 'Waveform');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40704, '电流环测试', 'Current loop');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40705, '开始', 'Start');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40706, '停止', 'Stop');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41114, '触发采样', 'Triggered');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41116, '触发源', 'Trigger source');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41117, '触发方式', 'Trigger mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41118, '触发电平', 'Trigger level');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41125, '连续采样', 'Cyclic');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44078, '上升沿', 'Rising edge');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44079, '下降沿', 'Falling edge');

-- mode pages
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40800, '跟踪时间(ms)', 'Tracking time (ms)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41124, '采样间隔', 'Sampling interval');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40900, '测试电流', 'Test current');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40901, '上电时电流环自整定', 'Current-loop auto-tuning at power-on');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40150, '速度(rpm)', 'Speed (rpm)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40151, '加速度(r/s²)', 'Acceleration (r/s²)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40152, '行程(圈)', 'Travel (rev)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40153, '间隔(ms)', 'Pause (ms)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40154, '次数', 'Repetitions');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40155, '运行方向', 'Direction');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40156, '正转', 'Forward');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40157, '反转', 'Reverse');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40158, '运行方式', 'Run mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40159, '单向', 'One-way');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40160, '往复', 'Reciprocating');

-- writes of a start the drive did not take, and a run that ended by itself
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40580, '驱动器未接受以下设置值，测试未启动：%s', 'The drive did not take these settings, and the test was not started:%s');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40581, '驱动器未在规定时间内完成采样。', 'The drive did not complete the recording in time.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40582, '测试未启动。', 'The test was not started.');
-- once a run command went out, a failed start or a run that ended is stopped as Stop stops it
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40583, '驱动器恢复应答后将再次发送停止命令。', 'The stop will be sent again as soon as the drive answers.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40584, '驱动器未确认以下设置：%s', 'The drive did not confirm these settings:%s');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40585, '测试已停止。', 'The test was stopped.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40586, '驱动器未接受停止命令。', 'The drive did not take the stop.');
-- a stop kept for the drive it was meant for, while another drive (or none) is connected
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40619, '停止命令未能送达驱动器 %s，该驱动器的电机可能仍在运行。停止命令只会发送给该驱动器，在重新连接它之后发送。', 'The stop did not reach the drive %s, and its motor may still run. The stop is sent to that drive only, once it is connected again.');
-- a direction or run mode whose drive value could not be read, and that the user has not chosen
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40801, '%s：未能从驱动器读取，请先选择一项。未写入任何数值。', '%s: could not be read from the drive: choose one. Nothing was written.');
