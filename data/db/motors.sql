-- Motor list: NUM is the motor number (Pr7.15) as "0x" and two hexadecimal digits,
-- EncoderResolution the encoder selection (Pr7.16) in decimal: 0 2500-line incremental,
-- 1 17-bit single-turn, 2 17-bit multi-turn, 3 20-bit multi-turn, 4 23-bit multi-turn.
-- RatedPower W (Pr7.14), RatedCurrent 0.01 A (Pr7.12), RatedSpeed rpm (Pr7.10),
-- RotorInertia 0.01 kg·cm² (Pr7.13); the rated values are real numbers, which the pages show
-- with their decimals ("750.000000") and write as their integer part.

INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x01', 'QSM40-0050-30-I25', '0', 50, 90, 3000, 3);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x02', 'QSM40-0100-30-I25', '0', 100, 110, 3000, 5);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x03', 'QSM60-0200-30-I25', '0', 200, 160, 3000, 18);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x04', 'QSM60-0400-30-I25', '0', 400, 280, 3000, 34);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x05', 'QSM80-0750-30-I25', '0', 750, 480, 3000, 120);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x06', 'QSM80-1000-25-I25', '0', 1000, 600, 2500, 195);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x11', 'QSM60-0200-30-M17', '2', 200, 160, 3000, 18);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x12', 'QSM60-0400-30-M17', '2', 400, 280, 3000, 34);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x13', 'QSM80-0750-30-M17', '2', 750, 480, 3000, 120);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x14', 'QSM110-1500-30-M17', '2', 1500, 600, 3000, 320);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x15', 'QSM130-1000-20-M17', '2', 1000, 450, 2000, 850);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x16', 'QSM130-1500-20-M17', '2', 1500, 600, 2000, 1100);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x17', 'QSM130-2000-20-M17', '2', 2000, 850, 2000, 1450);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x21', 'QSM60-0400-30-M20', '3', 400, 280, 3000, 34);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x22', 'QSM80-0750-30-M20', '3', 750, 480, 3000, 120);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x31', 'QSM60-0200-30-M23', '4', 200, 160, 3000, 18);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x32', 'QSM60-0400-30-M23', '4', 400, 280, 3000, 34);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x33', 'QSM80-0750-30-M23', '4', 750, 480, 3000, 120);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x34', 'QSM80-1000-30-M23', '4', 1000, 620, 3000, 160);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x35', 'QSM130-2000-20-M23', '4', 2000, 850, 2000, 1450);
INSERT INTO MotorTable (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x41', 'QSM60-0400-30-S17', '1', 400, 280, 3000, 34);

INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x01', 'QSM40-0050-30-I25', '0', 50, 90, 3000, 3);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x02', 'QSM40-0100-30-I25', '0', 100, 110, 3000, 5);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x03', 'QSM60-0200-30-I25', '0', 200, 160, 3000, 18);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x04', 'QSM60-0400-30-I25', '0', 400, 280, 3000, 34);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x05', 'QSM80-0750-30-I25', '0', 750, 480, 3000, 120);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x06', 'QSM80-1000-25-I25', '0', 1000, 600, 2500, 195);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x11', 'QSM60-0200-30-M17', '2', 200, 160, 3000, 18);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x12', 'QSM60-0400-30-M17', '2', 400, 280, 3000, 34);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x13', 'QSM80-0750-30-M17', '2', 750, 480, 3000, 120);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x14', 'QSM110-1500-30-M17', '2', 1500, 600, 3000, 320);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x15', 'QSM130-1000-20-M17', '2', 1000, 450, 2000, 850);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x16', 'QSM130-1500-20-M17', '2', 1500, 600, 2000, 1100);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x17', 'QSM130-2000-20-M17', '2', 2000, 850, 2000, 1450);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x21', 'QSM60-0400-30-M20', '3', 400, 280, 3000, 34);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x22', 'QSM80-0750-30-M20', '3', 750, 480, 3000, 120);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x31', 'QSM60-0200-30-M23', '4', 200, 160, 3000, 18);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x32', 'QSM60-0400-30-M23', '4', 400, 280, 3000, 34);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x33', 'QSM80-0750-30-M23', '4', 750, 480, 3000, 120);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x34', 'QSM80-1000-30-M23', '4', 1000, 620, 3000, 160);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x35', 'QSM130-2000-20-M23', '4', 2000, 850, 2000, 1450);
INSERT INTO MotorTable_EN (NUM, MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed, RotorInertia) VALUES ('0x41', 'QSM60-0400-30-S17', '1', 400, 280, 3000, 34);
