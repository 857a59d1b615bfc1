/* An example skin for Ostravel: a Qt style sheet. Copy it to x/o.cjs beside the program. */
QWidget#Form1 { background-color: #eef2f6; }
QGroupBox { border: 1px solid #9fb3c8; border-radius: 4px; margin-top: 1.2em; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; color: #2f5d8a; }
QPushButton { background-color: #2f5d8a; color: white; border-radius: 4px; padding: 2px 8px; }
QPushButton:hover { background-color: #3c73a8; }
QPushButton:pressed { background-color: #244a6e; }
QProgressBar { border: 1px solid #9fb3c8; border-radius: 4px; text-align: center; }
QProgressBar::chunk { background-color: #e07a1f; }
