#pragma once
// Saving buffered points as a CSV file (console_core/points_csv.h writes it).

#include "console_core/listing.h"
#include "console_core/points_csv.h"

class QWidget;

// Asks for a file name (suggested from title) and saves the points there
// atomically. False when the operator cancelled or the save failed (the
// failure has been shown).
bool SavePointsAsCsv(const Listing& listing, QWidget* parent);
