-- Texts of the object dictionary editor and its save and restore dialogs (Chinese and English).

-- the editor
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39032, '查找', 'Search');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43981, '显示全部', 'Show all');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43982, '显示格式', 'Display');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43900, '对象字典', 'Object dictionary');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43901, '通讯对象', 'Communication objects');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43902, '厂家自定义对象', 'Manufacturer objects');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43903, 'CiA 402 子协议对象', 'CiA 402 profile objects');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43904, '序号', 'No.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43905, '索引', 'Index');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43906, '子索引', 'Subindex');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43907, '数据类型', 'Data type');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43908, '对象类型', 'Object type');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43909, '访问权限', 'Access');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43910, '范围', 'Range');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43911, 'PDO映射', 'PDO mapping');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39129, '请输入要查找的对象索引（十六进制）。', 'Enter the index of the object to search for (hexadecimal).');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43985, '打开对象字典文件', 'Open object dictionary file');
-- drive state of the editor's status line
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43913, '驱动器状态：试运行不可用', 'Drive state: test run not available');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43914, '驱动器状态：试运行中', 'Drive state: test run active');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43915, '驱动器状态：运行中，数值已锁定', 'Drive state: running, values locked');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43916, '驱动器状态：忙', 'Drive state: busy');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43917, '驱动器状态：就绪', 'Drive state: ready');

-- the restore dialog
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43960, '恢复对象字典出厂值', 'Restore object dictionary defaults');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43961, '全部', 'All');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43962, '通讯对象（1000h区）', 'Communication objects (1000h area)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43963, 'CiA 402 对象（6000h区）', 'CiA 402 objects (6000h area)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43964, '厂家对象（驱动器参数）', 'Manufacturer objects (drive parameters)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43965, '注意：所选对象将恢复为出厂值，当前数值将丢失。', 'Note: the chosen objects return to their factory values; their present values are lost.');
-- the save dialog
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43966, '保存对象字典到驱动器', 'Save object dictionary in the drive');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43967, '全部', 'All');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43968, '通讯对象（1000h区）', 'Communication objects (1000h area)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43969, 'CiA 402 对象（6000h区）', 'CiA 402 objects (6000h area)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (43970, '厂家对象（驱动器参数）', 'Manufacturer objects (drive parameters)');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39144, '保存对象字典', 'Save object dictionary');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39145, '请至少选择一组要保存的对象。', 'Select at least one group of objects to save.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39146, '对象已保存到驱动器。', 'The objects were saved in the drive.');
INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (39147, '保存失败或超时。', 'Saving failed or timed out.');
