#pragma once
// Precompiled for the widget targets and their tests.
#include "core/pch.h"
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QWidget>
