-- Texts of the oscilloscope page, its settings dialog and scope files (Chinese and English).
-- Trigger sources 90007..90010 have no text (no rows): they are not offered.

INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39152, '保存', 'Save');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39153, '没有可保存的采样数据。', 'There is no sampled frame to save.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40706, '停止', 'Stop');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (40900, '数值', 'Value');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41109, '开始', 'Start');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41111, '读取示波器文件', 'Open scope file');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41112, '保存示波器文件', 'Save scope file');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41113, '示波器设置', 'Scope settings');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41114, '触发', 'Trigger');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41115, '采样方式', 'Sample type');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41116, '触发源', 'Source');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41117, '触发方式', 'Mode');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41118, '触发电平', 'Level');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41119, '单帧（高精度）', 'Single frame (high precision)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41120, '采样间隔(ms)', 'Interval (ms)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41121, '多帧（低精度）', 'Multi frame (low precision)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41122, '刷新间隔(ms)', 'Interval (ms)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (41123, '其他', 'Other');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90000, '无触发（自由运行）', 'None (free run)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90001, '通道1', 'Channel 1');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90002, '通道2', 'Channel 2');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90003, '通道3', 'Channel 3');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90004, '通道4', 'Channel 4');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90005, '数字输入', 'Digital input');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90006, '报警', 'Alarm');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90020, '上升沿', 'Rising edge');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (90021, '下降沿', 'Falling edge');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97140, '触发电平必须是 -32768 到 32767 之间的整数，未写入任何设置。', 'The trigger level must be a whole number from -32768 to 32767. No setting was written.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97141, '驱动器未给出基本采样周期，采样间隔未写入。', 'The drive reports no base sampling period: the sampling interval was not written.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97142, '驱动器未接受全部示波器设置。', 'The drive did not take every scope setting.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97143, '该帧有 %d 个数据块（共 %d 个）未能从驱动器读取，这些采样点显示为 0。', '%d of the %d blocks of this frame could not be read from the drive; their samples are shown as 0.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97144, '无法读取文件 %s，或它不是示波器文件。未载入任何内容。', 'The file %s could not be read or is not a scope file. Nothing was loaded.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97145, '采样已停止：驱动器没有应答。', 'Sampling stopped: the drive did not answer.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97146, '该帧有 %d 个数据块（共 %d 个）未能从驱动器读取，文件无法标出这些缺失的采样点，因此不保存该帧。请重新采样后再保存。', '%d of the %d blocks of this frame could not be read from the drive. A scope file cannot mark the missing samples, so the frame is not saved. Sample it again to save it.');

-- scope files that are not plotted, or not whole
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97190, '文件 %s 只有 %d 行，不足示波器文件的表头加一行采样数据：不是完整的示波器文件。未载入任何内容。', 'The file %s holds %d lines, fewer than a scope file''s header and one row of samples: it is no whole scope file. Nothing was loaded.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97191, '文件 %s 不是示波器文件：第 %d 行不是以“%s,”开头。未载入任何内容。', 'The file %s is no scope file: its line %d does not begin with "%s,". Nothing was loaded.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97192, '文件 %s 的第 %d 行无法绘制（“%s”）：缺少数值、不是数值、超出范围或行过长。未载入任何内容。', 'In the file %s, line %d cannot be plotted ("%s"): a value is missing, is no number, is out of range, or the line is too long. Nothing was loaded.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97193, '文件 %s 声明有 %d 行采样数据，但只有 %d 行；仅显示这些行。', 'The file %s promises %d rows of samples but holds only %d; those rows are shown.');
