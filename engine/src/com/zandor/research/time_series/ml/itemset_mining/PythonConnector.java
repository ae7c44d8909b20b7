package com.zandor.research.time_series.ml.itemset_mining;

/** What the Python item-set model exchanges with the engine as text. */
public final class PythonConnector {
    private PythonConnector() {}

    public static String serializeBrennick(Brennick model) {
        return model.serialize();
    }

    public static Brennick deserializeBrennick(String text) {
        return Brennick.deserialize(text);
    }
}
