#pragma once

// Form8 as it must look, typed in by hand (form8_as_designed.json, which the page's tests read
// too), for the window's tests to check against in place of the control table the window is
// built from: a wrong number in that table then fails a test.

#include <QColor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

#ifndef QUILLOMET_AS_DESIGNED
#error "QUILLOMET_AS_DESIGNED must name tests/form8_as_designed.json"
#endif

struct DesignedControl
{
    QString name;
    QString kind; // "label", "textBox" or "button"
    QString caption;
    QRect pixels; // at 96 dpi
    QColor colour; // invalid where the toolkit's default applies
    int tabIndex;
};

inline QJsonObject AsDesigned()
{
    static const QJsonObject design = [] {
        QFile file(QStringLiteral(QUILLOMET_AS_DESIGNED));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", QUILLOMET_AS_DESIGNED);
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return design;
}

inline QRect DesignedRect(const QJsonValue &values)
{
    const QJsonArray rect = values.toArray();
    return QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt());
}

// In the order of the design's table, top to bottom.
inline std::vector<DesignedControl> DesignedControls()
{
    std::vector<DesignedControl> controls;
    for (const QJsonValue value : AsDesigned().value(QLatin1String("controls")).toArray()) {
        const QJsonObject row = value.toObject();
        const QJsonArray rgb = row.value(QLatin1String("colour")).toArray();
        controls.push_back({row.value(QLatin1String("name")).toString(),
            row.value(QLatin1String("kind")).toString(),
            row.value(QLatin1String("caption")).toString(),
            DesignedRect(row.value(QLatin1String("pixels"))),
            rgb.isEmpty() ? QColor() : QColor(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt()),
            row.value(QLatin1String("tabIndex")).toInt()});
    }
    return controls;
}

inline DesignedControl DesignedControlNamed(const QString &name)
{
    for (const DesignedControl &control : DesignedControls())
        if (control.name == name)
            return control;
    qFatal("no control %s in the design", qPrintable(name));
}

// The focusable controls in the order Tab visits them, from the first focus on.
inline QStringList DesignedTabOrder()
{
    QStringList order;
    for (const QJsonValue name : AsDesigned().value(QLatin1String("tabOrder")).toArray())
        order << name.toString();
    return order;
}
