#include "workbench/channel_boxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

namespace velmora::workbench {
namespace {

constexpr std::array<std::string_view, 3> ALPHAS{"1.0", "1.05", "1.1"};
constexpr std::array<std::string_view, 2> GEOMETRIES{"classic", "exact"};
constexpr std::array<std::string_view, 2> UNIT_SYSTEMS{"si", "us"};
constexpr std::array<std::string_view, 2> METHODS{"classic", "converged"};

template <class Keys>
int indexOf(const std::string& key, const Keys& keys, int fallback)
{
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (key == keys[k]) return static_cast<int>(k);
    return fallback;
}

template <class Keys>
std::string keyOf(const QComboBox* menu, const Keys& keys)
{
    return std::string(keys[static_cast<std::size_t>(std::clamp(menu->currentIndex(), 0, static_cast<int>(keys.size()) - 1))]);
}

}  // namespace

void ChannelBoxes::fill(const ChannelInputs& c) const
{
    section->setCurrentIndex(indexOf(c.section, io::SECTION_NAMES, 1));  // a trapezoid, the calculator's own
    for (std::size_t k = 0; k < inputs.size(); ++k) inputs[k]->setText(QString::fromStdString(c.values[k]));
    alpha->setCurrentIndex(indexOf(c.alpha, ALPHAS, 1));
    geometry->setCurrentIndex(indexOf(c.geometry, GEOMETRIES, 0));
    units->setCurrentIndex(indexOf(c.units, UNIT_SYSTEMS, 0));
    method->setCurrentIndex(indexOf(c.method, METHODS, 0));
}

void ChannelBoxes::collect(ChannelInputs& c) const
{
    c.section = keyOf(section, io::SECTION_NAMES);
    for (std::size_t k = 0; k < inputs.size(); ++k) c.values[k] = inputs[k]->text().toStdString();
    c.alpha = keyOf(alpha, ALPHAS);
    c.geometry = keyOf(geometry, GEOMETRIES);
    c.units = keyOf(units, UNIT_SYSTEMS);
    c.method = keyOf(method, METHODS);
}

}  // namespace velmora::workbench
