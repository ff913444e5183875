#pragma once

#include <QVariant>

#include <functional>

class ReportContext;

// A value computed for each print of its band: field arithmetic and the like.
using ReportExpression = std::function<QVariant(const ReportContext&)>;
