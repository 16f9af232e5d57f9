#pragma once
// Precompiled for every target of the core layers and their tests.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
