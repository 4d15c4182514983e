-- Texts of the motor and encoder pages that the other language files do not hold.

INSERT INTO LanguageTable (LanId, CHINESE, ENGLISH) VALUES (97140, '并非所有数值都已写入驱动器：不是整数的输入未发送，或驱动器未接受。请检查数值和连接后重新写入。', 'Not every value was written to the drive: an entry that is not a whole number was not sent, or the drive did not take it. Check the values and the connection, then write them again.');
