// Mono's BinaryFormatter on a content list written by the application: loads FILE, then
// serializes the list into memory and saves it to a file, ROUNDS times. Prints the best
// times in milliseconds (load, serialize, save) and the size of Mono's file in bytes.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

namespace VxNetwork {
    [Serializable]
    public class CharacterData {
        public string _id;
        public string _name;
        public string _test;
        public string _colorImage;
        public string _grayImage;
        public string _file;
        public long _fileVersion;
        public bool _needDownload;
        public bool _needDownloadContent;
    }
}

public static class MonoSaveBench {
    public static int Main(string[] args) {
        string file = args[0];
        int rounds = int.Parse(args[1]);
        string copy = file + ".mono";
        double bestLoad = double.MaxValue, bestSerialize = double.MaxValue, bestSave = double.MaxValue;
        for (int round = 0; round < rounds; ++round) {
            var watch = Stopwatch.StartNew();
            object graph;
            using (var stream = File.OpenRead(file)) graph = new BinaryFormatter().Deserialize(stream);
            bestLoad = Math.Min(bestLoad, watch.Elapsed.TotalMilliseconds);
            if (((List<VxNetwork.CharacterData>)graph).Count == 0) return 1;

            watch = Stopwatch.StartNew();
            using (var memory = new MemoryStream()) new BinaryFormatter().Serialize(memory, graph);
            bestSerialize = Math.Min(bestSerialize, watch.Elapsed.TotalMilliseconds);

            watch = Stopwatch.StartNew();
            using (var stream = File.Create(copy)) new BinaryFormatter().Serialize(stream, graph);
            bestSave = Math.Min(bestSave, watch.Elapsed.TotalMilliseconds);
        }
        long size = new FileInfo(copy).Length;
        File.Delete(copy);
        Console.WriteLine("{0:F1} {1:F1} {2:F1} {3}", bestLoad, bestSerialize, bestSave, size);
        return 0;
    }
}
