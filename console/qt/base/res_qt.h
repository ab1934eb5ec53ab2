#pragma once
// The Qt objects of the console's plain resources (res/resources.h): icons
// drawn for each resource, and accelerator keys as Qt key sequences.

#include "res/resources.h"

#include <QIcon>
#include <QKeySequence>

// Icon of a resource (128 main frame, 129 "Controller", 130 "Result").
QIcon ResourceIcon(unsigned id);

QKeySequence KeyOf(const res::Accelerator& accelerator);
