-- Texts of the PR window (Chinese and English).

-- caption, tabs and button tips
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44104, 'PR 路径编程', 'PR path programming');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44050, '控制设置', 'Control settings');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44051, '路径表', 'Path table');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44052, '手动操作', 'Hand operation');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44053, '读取 PR 文件', 'Read a PR file');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44054, '保存到驱动器 EEPROM', 'Save in the drive''s EEPROM');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (44055, '新建路径表', 'New path table');

-- transfers that did not go through whole
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97200, '上传未完成：%d 个数据块（共 %d 个）未能从驱动器读取。以下 PR 寄存器保持原值：%s', 'The upload is incomplete: %d of %d blocks could not be read from the drive. These PR registers keep the values they had before:%s');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97201, '下载未完成：驱动器未接受 %d 个数据块（共 %d 个）。以下 PR 寄存器在驱动器中可能与显示值不符：%s', 'The download is incomplete: the drive did not take %d of %d blocks. In the drive these PR registers may not hold the values shown:%s');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97202, '%d 个数据块（共 %d 个）的上下限、默认值和属性未能读取，将在下次上传时重新读取。', 'The limits, defaults and attributes of %d of %d blocks could not be read; they are read again at the next upload.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97204, '未下载：以下 PR 寄存器的值从未从驱动器或 PR 文件读取，请先上传或打开 PR 文件：%s', 'Nothing was downloaded: these PR registers hold values never read from the drive or a PR file; upload or open a PR file first:%s');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97205, '未保存：以下 PR 寄存器的值从未从驱动器或 PR 文件读取，请先上传或打开 PR 文件：%s', 'Nothing was saved: these PR registers hold values never read from the drive or a PR file; upload or open a PR file first:%s');

-- PR files that hold less, or other, than a PR file
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97206, '文件 %s 为空或只有一行：它不是 PR 文件，未读取任何内容。', 'The file %s is empty or holds a single line: it is no PR file, and nothing was read.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97207, '文件 %s 不是 PR 文件：第 %d 行（“%s”）不是 PR 文件的行。未读取任何内容。', 'The file %s is no PR file: its line %d ("%s") is not a line of a PR file. Nothing was read.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97208, '文件 %s 的第 %d 行（“%s”）不是 PR 文件的行：读取在此停止，该行之前各行的值已读入。', 'In the file %s, line %d ("%s") is not a line of a PR file: reading stopped there, and the values of the lines before it were taken.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97209, '文件 %s 只含 %d 个（共 %d 个）PR 寄存器的值，在第 %d 行后结束。文件中没有的寄存器保持原来显示的值。', 'The file %s holds the values of only %d of the %d PR registers: it ends after line %d. The registers it does not hold keep the values shown before.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97210, '文件 %s 大于 %d MB：它不是 PR 文件，未读取任何内容。', 'The file %s is larger than %d MB: it is no PR file, and nothing was read.');
