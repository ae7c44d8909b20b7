package com.zandor.research.time_series.numerics;

import java.util.Arrays;

/** Discrete Fourier transforms in n log n. */
public final class Fourier {
    private Fourier() {}

    private record Signal(double[] re, double[] im) {
        Signal(int length) {
            this(new double[length], new double[length]);
        }

        static Signal padded(double[] x, int length) {
            return new Signal(Arrays.copyOf(x, length), new double[length]);
        }

        double[] magnitudes(int count) {
            double[] magnitudes = new double[count];
            Arrays.setAll(magnitudes, k -> Math.hypot(re[k], im[k]));
            return magnitudes;
        }
    }

    /** The absolute values of the transform of {@code x}, whatever its length. */
    public static double[] magnitudes(double[] x) {
        int n = x.length;
        if (n == 0) return new double[0];
        if (!Arrays.stream(x).allMatch(Double::isFinite)) return magnitudesOfNonFinite(x);
        if (Integer.bitCount(n) == 1) return transform(Signal.padded(x, n)).magnitudes(n);

        // Bluestein: the transform is a convolution with a chirp, times a factor of magnitude 1.
        int length = powerOfTwoFrom(2 * n - 1);
        Signal modulated = new Signal(length);
        Signal chirp = new Signal(length);
        for (int k = 0; k < n; k++) {
            // Whole turns are dropped while still in integers, or the angle would lose its digits.
            double angle = Math.PI * ((long) k * k % (2L * n)) / n;
            int mirrored = (length - k) % length;
            chirp.re[k] = chirp.re[mirrored] = Math.cos(angle);
            chirp.im[k] = chirp.im[mirrored] = Math.sin(angle);
            modulated.re[k] = x[k] * chirp.re[k];
            modulated.im[k] = -x[k] * chirp.im[k];
        }
        return convolveCircularly(modulated, chirp).magnitudes(n);
    }

    /**
     * A NaN reaches every bin. Infinities make a bin infinite unless they cancel there, as {@code inf} and
     * {@code -inf} do in the first bin, which is then NaN. Their pattern of signs tells which: its transform
     * vanishes exactly where they cancel. An infinity taken through the butterflies would give NaN in other
     * bins as well, wherever a difference of two infinite partial sums happens to be formed.
     */
    private static double[] magnitudesOfNonFinite(double[] x) {
        double[] magnitudes = new double[x.length];
        if (Arrays.stream(x).anyMatch(Double::isNaN)) {
            Arrays.fill(magnitudes, Double.NaN);
            return magnitudes;
        }
        double[] signs =
                Arrays.stream(x).map(value -> Double.isInfinite(value) ? Math.signum(value) : 0).toArray();
        // A sum of unit vectors that cancels comes out of the transform as rounding noise, far below this.
        double noise = 1e-9 * Math.sqrt(Arrays.stream(signs).map(Math::abs).sum());
        double[] weights = magnitudes(signs);
        Arrays.setAll(magnitudes, k -> weights[k] > noise ? Double.POSITIVE_INFINITY : Double.NaN);
        return magnitudes;
    }

    /** The full convolution of two arrays of finite values, neither of them empty. */
    static double[] convolve(double[] x, double[] y) {
        int count = x.length + y.length - 1;
        int length = powerOfTwoFrom(count);
        Signal result = convolveCircularly(Signal.padded(x, length), Signal.padded(y, length));
        return Arrays.copyOf(result.re, count);
    }

    private static int powerOfTwoFrom(int least) {
        return Integer.highestOneBit(2 * least - 1);
    }

    /** Overwrites both signals. */
    private static Signal convolveCircularly(Signal a, Signal b) {
        transform(a);
        transform(b);
        int length = a.re.length;
        for (int k = 0; k < length; k++) {
            double re = a.re[k] * b.re[k] - a.im[k] * b.im[k];
            double im = a.re[k] * b.im[k] + a.im[k] * b.re[k];
            a.re[k] = re / length;
            a.im[k] = im / length;
        }
        // With its real and imaginary parts exchanged, the transform is its own inverse.
        transform(new Signal(a.im, a.re));
        return a;
    }

    /** Transforms in place a signal whose length is a power of two. */
    private static Signal transform(Signal signal) {
        double[] re = signal.re;
        double[] im = signal.im;
        int length = re.length;
        reverseIndexBits(re);
        reverseIndexBits(im);
        Signal roots = new Signal(length / 2);
        for (int half = 1; half < length; half *= 2) {
            for (int k = 0; k < half; k++) {
                roots.re[k] = Math.cos(Math.PI * k / half);
                roots.im[k] = -Math.sin(Math.PI * k / half);
            }
            for (int start = 0; start < length; start += 2 * half) {
                for (int k = 0; k < half; k++) {
                    int even = start + k;
                    int odd = even + half;
                    double turnedRe = re[odd] * roots.re[k] - im[odd] * roots.im[k];
                    double turnedIm = re[odd] * roots.im[k] + im[odd] * roots.re[k];
                    re[odd] = re[even] - turnedRe;
                    im[odd] = im[even] - turnedIm;
                    re[even] += turnedRe;
                    im[even] += turnedIm;
                }
            }
        }
        return signal;
    }

    private static void reverseIndexBits(double[] x) {
        int unusedBits = Integer.numberOfLeadingZeros(x.length - 1);
        for (int i = 1; i < x.length; i++) {
            int j = Integer.reverse(i) >>> unusedBits;
            if (j <= i) continue;
            double held = x[i];
            x[i] = x[j];
            x[j] = held;
        }
    }
}
