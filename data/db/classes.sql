-- Parameter classes of the parameter manager: register range BeginAddress..EndAddress per
-- series, listed in ShowOrder.  XK and YB drives keep their pin functions in group 2
-- (registers 321..383) and their homing and PR settings in group 6.

INSERT INTO ParameterClassTable (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('全部参数', 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG', 0, 1, 1023);
INSERT INTO ParameterClassTable (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('基本设定', 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG', 1, 1, 127);
INSERT INTO ParameterClassTable (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('增益调整', 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG', 2, 129, 255);
INSERT INTO ParameterClassTable (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('振动抑制', 'PQV,PQW,NRT,ZEL,NRF,NRG', 3, 257, 383);
INSERT INTO ParameterClassTable (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('振动抑制', 'XK,YB', 3, 257, 319);
INSERT INTO ParameterClassTable (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('速度与转矩控制', 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG', 4, 385, 511);
INSERT INTO ParameterClassTable (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('I/O设定', 'PQV,PQW,NRT,ZEL,NRF,NRG', 5, 513, 639);
INSERT INTO ParameterClassTable (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('I/O设定', 'XK,YB', 5, 321, 383);
INSERT INTO ParameterClassTable (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('I/O时序与制动', 'XK,YB', 6, 513, 639);
INSERT INTO ParameterClassTable (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('扩展设定', 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG', 7, 641, 767);
INSERT INTO ParameterClassTable (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('特殊设定', 'PQV,PQW,NRT,ZEL,NRF,NRG', 8, 769, 895);
INSERT INTO ParameterClassTable (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('原点与PR', 'XK,YB', 8, 769, 895);
INSERT INTO ParameterClassTable (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('电机与保护', 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG', 9, 897, 1023);

INSERT INTO ParameterClassTable_EN (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('All parameters', 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG', 0, 1, 1023);
INSERT INTO ParameterClassTable_EN (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('Basic settings', 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG', 1, 1, 127);
INSERT INTO ParameterClassTable_EN (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('Gain adjustment', 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG', 2, 129, 255);
INSERT INTO ParameterClassTable_EN (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('Vibration suppression', 'PQV,PQW,NRT,ZEL,NRF,NRG', 3, 257, 383);
INSERT INTO ParameterClassTable_EN (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('Vibration suppression', 'XK,YB', 3, 257, 319);
INSERT INTO ParameterClassTable_EN (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('Speed and torque control', 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG', 4, 385, 511);
INSERT INTO ParameterClassTable_EN (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('I/O settings', 'PQV,PQW,NRT,ZEL,NRF,NRG', 5, 513, 639);
INSERT INTO ParameterClassTable_EN (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('I/O settings', 'XK,YB', 5, 321, 383);
INSERT INTO ParameterClassTable_EN (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('I/O timing and brake', 'XK,YB', 6, 513, 639);
INSERT INTO ParameterClassTable_EN (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('Extended settings', 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG', 7, 641, 767);
INSERT INTO ParameterClassTable_EN (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('Special settings', 'PQV,PQW,NRT,ZEL,NRF,NRG', 8, 769, 895);
INSERT INTO ParameterClassTable_EN (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('Homing and PR', 'XK,YB', 8, 769, 895);
INSERT INTO ParameterClassTable_EN (ClassName, SupportSeries, ShowOrder, BeginAddress, EndAddress) VALUES ('Motor and protection', 'PQV,PQW,NRT,ZEL,XK,NRF,YB,NRG', 9, 897, 1023);
