#include "framework/ui/theme/tonal_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace qd::framework {

namespace {

// D65 reference white.
constexpr double kWhiteX = 0.95047;
constexpr double kWhiteY = 1.0;
constexpr double kWhiteZ = 1.08883;
constexpr double kEpsilon = 216.0 / 24389.0;  // (6/29)^3
constexpr double kKappa = 24389.0 / 27.0;

double toLinear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double toGamma(double linear) {
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

double labF(double t) {
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

double labFInverse(double f) {
    const double cube = f * f * f;
    return cube > kEpsilon ? cube : (116.0 * f - 16.0) / kKappa;
}

// Linear sRGB of a CIE Lab colour; may fall outside 0..1 when the colour is out of gamut.
std::array<double, 3> labToLinearRgb(double l, double a, double b) {
    const double fy = (l + 16.0) / 116.0;
    const double x = labFInverse(fy + a / 500.0) * kWhiteX;
    const double y = labFInverse(fy) * kWhiteY;
    const double z = labFInverse(fy - b / 200.0) * kWhiteZ;
    return {3.2404542 * x - 1.5371385 * y - 0.4985314 * z, -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
            0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
}

std::optional<QColor> inGamut(double tone, double chroma, double hue) {
    const double radians = hue * std::numbers::pi / 180.0;
    const auto rgb = labToLinearRgb(tone, chroma * std::cos(radians), chroma * std::sin(radians));
    constexpr double kSlack = 1e-7;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        if (rgb[i] < -kSlack || rgb[i] > 1.0 + kSlack) {
            return std::nullopt;
        }
        channels[i] = static_cast<int>(
            std::lround(std::clamp(toGamma(std::clamp(rgb[i], 0.0, 1.0)), 0.0, 1.0) * 255.0));
    }
    return QColor(channels[0], channels[1], channels[2]);
}

}  // namespace

QColor TonalPalette::tone(double tone) const {
    if (tone <= 0.0) {
        return QColor(0, 0, 0);
    }
    if (tone >= 100.0) {
        return QColor(255, 255, 255);
    }
    if (auto exact = inGamut(tone, chroma_, hue_)) {
        return *exact;
    }
    // Chroma 0 is grey and always fits; search for the largest chroma that still does.
    double low = 0.0;
    double high = chroma_;
    QColor best = *inGamut(tone, 0.0, hue_);
    for (int step = 0; step < 30; ++step) {
        const double middle = (low + high) / 2.0;
        if (auto fits = inGamut(tone, middle, hue_)) {
            best = *fits;
            low = middle;
        } else {
            high = middle;
        }
    }
    return best;
}

Lch toLch(const QColor& color) {
    const QColor rgb = color.toRgb();
    const double r = toLinear(rgb.redF());
    const double g = toLinear(rgb.greenF());
    const double b = toLinear(rgb.blueF());
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / kWhiteX;
    const double y = (0.2126729 * r + 0.7151522 * g + 0.0721750 * b) / kWhiteY;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / kWhiteZ;
    const double fx = labF(x);
    const double fy = labF(y);
    const double fz = labF(z);
    const double l = 116.0 * fy - 16.0;
    const double a = 500.0 * (fx - fy);
    const double bb = 200.0 * (fy - fz);
    double hue = std::atan2(bb, a) * 180.0 / std::numbers::pi;
    if (hue < 0.0) {
        hue += 360.0;
    }
    return {l, std::hypot(a, bb), hue};
}

}  // namespace qd::framework
