-- The alarms of the ZEL drives, one table per language (the Chinese one without suffix). A code
-- may have more than one row: each row is one disposal of the alarm, in the order to try them.
-- Code 0 means "no alarm" and has no row.
CREATE TABLE AlarmTable (
    AlarmCode INTEGER NOT NULL,
    AlarmName TEXT NOT NULL,
    Grade     TEXT NOT NULL,
    Dispose   TEXT NOT NULL
);
CREATE TABLE AlarmTable_EN AS SELECT * FROM AlarmTable WHERE 0;

INSERT INTO AlarmTable (AlarmCode, AlarmName, Grade, Dispose) VALUES
    (1, '过流', '严重', '检查电机动力线是否短路或接地，确认驱动器与电机型号匹配。'),
    (2, '过压', '严重', '检查电源电压；减速过快时延长减速时间或加装制动电阻。'),
    (3, '欠压', '一般', '检查电源电压及接线，确认电源容量足够。'),
    (4, '驱动器过热', '严重', '检查散热风扇和通风，降低负载或环境温度。'),
    (5, '编码器故障', '严重', '检查编码器线缆及插头是否松动或损坏。'),
    (5, '编码器故障', '严重', '线缆正常时更换电机编码器，并重新上电。'),
    (6, '位置偏差过大', '一般', '检查负载是否卡死，适当增大位置偏差阈值或提高增益。'),
    (7, '过载', '一般', '减轻负载或降低加减速，检查机械是否卡滞。'),
    (8, '参数存储错误', '严重', '恢复出厂参数后重新设置并保存；仍报警时联系供应商。'),
    (9, '超速', '严重', '检查速度指令和电子齿轮比，降低速度环增益。'),
    (10, '输入缺相', '一般', '检查三相电源接线及各相电压。'),
    (11, '通讯超时', '提示', '检查通讯线缆、波特率和设备号。'),
    (12, '电机堵转', '一般', '检查电机抱闸是否打开，机械是否卡死。');

INSERT INTO AlarmTable_EN (AlarmCode, AlarmName, Grade, Dispose) VALUES
    (1, 'Overcurrent', 'Serious', 'Check the motor power cable for a short circuit or earth fault; check that drive and motor match.'),
    (2, 'Overvoltage', 'Serious', 'Check the supply voltage; if it comes while braking, lengthen the deceleration or fit a braking resistor.'),
    (3, 'Undervoltage', 'Minor', 'Check the supply voltage and wiring, and that the supply is large enough.'),
    (4, 'Drive overheated', 'Serious', 'Check the fan and the air flow; reduce the load or the ambient temperature.'),
    (5, 'Encoder fault', 'Serious', 'Check the encoder cable and its connectors for looseness or damage.'),
    (5, 'Encoder fault', 'Serious', 'If the cable is sound, replace the motor encoder and switch the drive on again.'),
    (6, 'Position deviation too large', 'Minor', 'Check the load for a jam; raise the deviation threshold or the gains.'),
    (7, 'Overload', 'Minor', 'Reduce the load or the acceleration; check the machine for stiffness.'),
    (8, 'Parameter storage error', 'Serious', 'Restore the factory parameters, set them again and save; if the alarm stays, contact the supplier.'),
    (9, 'Overspeed', 'Serious', 'Check the speed command and the electronic gear ratio; lower the speed loop gain.'),
    (10, 'Input phase lost', 'Minor', 'Check the three-phase supply wiring and the voltage of each phase.'),
    (11, 'Communication time-out', 'Notice', 'Check the communication cable, the baud rate and the device ID.'),
    (12, 'Motor stalled', 'Minor', 'Check that the motor brake opens and that the machine is free.');
