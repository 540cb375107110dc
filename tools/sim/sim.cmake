# korvane-sim: the PAR sheet.
