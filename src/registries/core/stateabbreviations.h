#pragma once

#include <QStringList>

// The 27 state abbreviations in the order the registry windows offer them (with "AM" last, as
// the shop's lists have always shown it).
const QStringList& stateAbbreviations();
