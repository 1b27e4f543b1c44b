#pragma once

// The generic looks that the window wiring gives the buttons, as the launcher sets them
// with its accent "#e6bd68". They show on a button only where the form gave it no sheet.
#include <QString>

namespace DemoSheets {

inline const QString startGoldSheet = QStringLiteral(
        "QPushButton{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f5d88e,stop:.48 #d7a74f,stop:1 #9e6c25);"
        "color:#24180d;border:1px solid #f1d393;font:bold 16px Tahoma;padding:2px;} "
        "QPushButton:hover{background:#ffe6a3;border:2px solid #fff0c0;} "
        "QPushButton:pressed{background:#aa7432;padding-top:5px;} "
        "QPushButton:disabled{background:#635641;color:#a69a80;}");
inline const QString demoButtonSheet = QStringLiteral(
        "QPushButton{background:#182323;color:#f4dfb3;border:1px solid #9e8252;font:bold 11px Tahoma;} "
        "QPushButton:hover{background:#465044;border:1px solid #e6bd68;color:white;} "
        "QPushButton:pressed{background:#0b1417;padding-top:3px;}");
inline const QString demoRadioSheet = QStringLiteral(
        "QRadioButton{color:#e0d4b8;background:transparent;font:10px Tahoma;spacing:5px;} "
        "QRadioButton::indicator{width:11px;height:11px;border:1px solid #a88b52;border-radius:6px;background:#142020;} "
        "QRadioButton::indicator:checked{background:#e6bd68;} QRadioButton:hover{color:white;}");

} // namespace DemoSheets
