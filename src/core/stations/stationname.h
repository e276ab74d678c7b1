#pragma once

#include <QString>

// A station as the staff know it: "PC 05" for station 5, two digits at least.
QString StationName(qint64 stationNo);
