#include "platform/forms/PanelControls.h"

#include "platform/forms/DibView.h"
#include "platform/forms/Fonts.h"

namespace PanelControls {

void StylePanel(QWidget* panel, const char* name, const QColor& colour)
{
    panel->setObjectName(QLatin1String(name));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::black);
    panel->setPalette(palette);
}

QWidget* Panel(QWidget* parent, const char* name, const QColor& colour)
{
    auto* panel = new QWidget(parent);
    StylePanel(panel, name, colour);
    return panel;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& bounds,
              int pixelSize, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(UiFont(pixelSize, bold));
    label->setGeometry(bounds);
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QRect& bounds)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(UiFont(11));
    button->setGeometry(bounds);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

DibView* Image(QWidget* parent, const char* name, const QRect& bounds)
{
    auto* image = new DibView(parent);
    image->setObjectName(QLatin1String(name));
    image->setGeometry(bounds);
    image->Picture().SetSize(bounds.width(), bounds.height());
    image->Picture().Fill(128, 128, 128);
    return image;
}

}  // namespace PanelControls
