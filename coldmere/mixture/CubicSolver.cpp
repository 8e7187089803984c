#include "coldmere/mixture/CubicSolver.h"
#include <cmath>

namespace coldmere {

double RealPower(double x, double y) { return std::exp(y * std::log(x)); }

namespace {

// The real cube root, sign kept; the cube root of 0 is 0.
double CubeRoot(double x) {
    if (x == 0) return 0;
    const double magnitude = RealPower(std::fabs(x), 0.3333333333333333);
    return x < 0 ? -magnitude : magnitude;
}

}  // namespace

void SolveCubic(double& zMin, double& zMid, double& zMax, double a3, double a2, double a1, double a0) {
    const double A = a2 / a3, B = a1 / a3, C = a0 / a3;
    const double Q = (B - A * A / 3) / 3;
    const double R = (2 * A * A * A / 27 - A * B / 3 + C) / 2;
    const double D = R * R + Q * Q * Q;
    const double pi = 4 * std::atan(1.0);
    double x[3];
    if (D < 0) {
        double theta;
        if (std::fabs(R) <= 1e-6) {
            theta = pi / 2;
        } else {
            const double c = -R / std::sqrt(-Q * Q * Q);
            theta = std::atan(std::sqrt(1 - c * c) / c);
            if (c < 0) theta = pi - theta;
        }
        const double m = 2 * std::sqrt(-Q);
        x[0] = m * std::cos(theta / 3) - A / 3;
        x[1] = -m * std::cos(theta / 3 + pi / 3) - A / 3;
        x[2] = -m * std::cos(theta / 3 - pi / 3) - A / 3;
    } else if (std::fabs(D) < 1e-10) {
        const double s = std::fabs(R) <= 1e-6 ? 0 : CubeRoot(-R);
        x[0] = 2 * s - A / 3;
        x[1] = x[2] = -s - A / 3;
    } else {
        const double root = std::sqrt(D);
        x[0] = x[1] = x[2] = CubeRoot(root - R) + CubeRoot(-R - root) - A / 3;
    }
    // The smallest, the largest and the one left between them.
    int low = 0, high = 2;
    zMin = x[0];
    zMax = x[2];
    for (int i = 0; i < 3; ++i) {
        if (x[i] < zMin) {
            zMin = x[i];
            low = i;
        } else if (x[i] > zMax) {
            zMax = x[i];
            high = i;
        }
    }
    // Two positions can coincide only where the values do; the middle is the third.
    int mid = 3 - low - high;
    if (low == high) mid = (low + 1) % 3;
    zMid = x[mid];
}

}  // namespace coldmere
