# The subsystems from the lowest layer up. A source file includes headers of its own subsystem and of
# lower layers only; subsystems that share a layer (written "a|b") never include each other.
set(KORVEL_LAYERS workbook storage rules "tablefuncs|filetools" net images web mainwindow app)
