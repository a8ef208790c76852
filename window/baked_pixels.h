#pragma once

#include <QPixmap>
#include <QString>

// A picture that the build decoded into pixels and compiled in (tools/bake_pixels.cpp). Null when
// the resource is missing or not such pixels.
QPixmap BakedPixmap(const QString &resourcePath);
