// Values kept inside their own bounds, and points and rectangles made of
// them. Plain records without widget code: the crop-and-caption record of
// the image writer uses them as well as the windows.
#pragma once

namespace Helper {

template <typename T>
T ClampBetween(T v, T a, T b) {
    const T lo = a <= b ? a : b;
    const T hi = a <= b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}

template <typename T>
struct SClampedValueT {
    T value = 0;
    T min = 0;
    T max = 0;
    T Set(T v) {
        value = ClampBetween(v, min, max);
        return value;
    }
    void Reset() {
        min = 0;
        max = 1;
        value = 0;
    }
    void Init(T v) {
        min = 0;
        max = 1;
        Set(v);
    }
};
using SClampedValue = SClampedValueT<float>;
using SClampedValueI = SClampedValueT<int>;

template <typename T>
struct SClampedPointT {
    SClampedValueT<T> x, y;
    void Set(T vx, T vy) {
        x.Set(vx);
        y.Set(vy);
    }
    void Reset() {
        x.Reset();
        y.Reset();
    }
    void Init(T vx, T vy) {
        Reset();
        Set(vx, vy);
    }
    // Puts both values back to 0, clamped into their bounds.
    void Clear() { Set(0, 0); }
};

// Two corners, first then second: (x1, y1) and (x2, y2).
template <typename T>
struct SClampedRectT {
    SClampedValueT<T> x1, y1, x2, y2;
    void Set(T a, T b, T c, T d) {
        x1.Set(a);
        y1.Set(b);
        x2.Set(c);
        y2.Set(d);
    }
    void Reset() {
        x1.Reset();
        y1.Reset();
        x2.Reset();
        y2.Reset();
    }
};

using SClampedPointF = SClampedPointT<float>;
using SClampedRectF = SClampedRectT<float>;

}  // namespace Helper
