// The simulated meter's register map, asked directly: tests take their expected values
// from it instead of repeating them.
#pragma once

#include <QJsonDocument>
#include <string>

// Evaluates `expression` with the map imported as `m` and returns its JSON.
QJsonDocument FromRegisterMap(const std::string &expression);

// An .xlsx file read back with openpyxl: {"sheet": [[cell, ...], ...]} where a number is a
// JSON number, a text a string and an empty cell null; {} when it cannot be read.
QJsonDocument ReadWorkbook(const std::string &path);
