#pragma once
// An accessible interface of our own for every QScrollArea: the same children
// as Qt's (the viewport, the visible scroll bars' containers, the corner
// widget), but a child asked for by an index out of range is none. Qt's own
// looks it up unchecked, so a screen reader asking for the child at
// childCount (AT-SPI does) killed the console.

// Installs it once; later calls do nothing.
void InstallScrollAreaAccessibility();
