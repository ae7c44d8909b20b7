package com.zandor.research.time_series.transforms.forecastors;

import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.forecasting.models.Vantor;
import com.zandor.research.time_series.storage.ModelFile;
import com.zandor.research.time_series.storage.ModelReader;
import com.zandor.research.time_series.storage.ModelWriter;
import java.io.IOException;
import java.nio.file.Path;

/** What the Python forecasting model exchanges with the engine as text. */
public final class PythonConnector {
    private static final String KIND = "forecasting model";

    private PythonConnector() {}

    public static void bulkTrain(Vantor model, String timestamps, String values) {
        model.train(PythonList.timestamps(timestamps), PythonList.values(values));
    }

    public static String serializeModel(Vantor model) {
        return ModelWriter.write(KIND, model::write);
    }

    public static Vantor deserializeModel(String text) {
        return ModelReader.read(KIND, text, Vantor::read);
    }

    public static void saveVantor(Vantor model, String path) throws IOException {
        ModelFile.replace(Path.of(Checks.given(path, "path")), serializeModel(model));
    }
}
