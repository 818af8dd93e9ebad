// dalbo-savefile-peer: reads and writes the application's save files with the platform's own
// BinaryFormatter, as the reference for interoperability tests and benchmarks.
//   dump FILE                       print the stored graph as JSON
//   write ROOT JSON_FILE OUT_FILE   store the graph of JSON_FILE as root ROOT
//   bench ROOT JSON_FILE OUT_FILE   time one save and one load of that graph
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace DalboPeer
{
    // Maps the save-file classes by type name, whatever library name the writer recorded,
    // including inside List`1[[...]] names.
    sealed class TypeNameBinder : SerializationBinder
    {
        const string ListPrefix = "System.Collections.Generic.List`1[[";
        readonly Dictionary<string, Type> _known = new Dictionary<string, Type>();

        public TypeNameBinder()
        {
            foreach (Type t in typeof(VxNetwork.VersionInfoResult).Assembly.GetTypes())
                if (t.FullName != null) _known[t.FullName] = t;
        }

        public override Type BindToType(string assemblyName, string typeName)
        {
            return Resolve(typeName);
        }

        Type Resolve(string typeName)
        {
            Type t;
            if (_known.TryGetValue(typeName, out t)) return t;
            if (typeName.EndsWith("[]", StringComparison.Ordinal))
            {
                Type element = Resolve(typeName.Substring(0, typeName.Length - 2));
                return element == null ? null : element.MakeArrayType();
            }
            if (typeName.StartsWith(ListPrefix, StringComparison.Ordinal) && typeName.EndsWith("]]", StringComparison.Ordinal))
            {
                string argument = typeName.Substring(ListPrefix.Length, typeName.Length - ListPrefix.Length - 2);
                int comma = argument.IndexOf(',');
                string argumentName = comma < 0 ? argument : argument.Substring(0, comma);
                Type element = Resolve(argumentName) ?? Type.GetType(argumentName);
                return element == null ? null : typeof(List<>).MakeGenericType(element);
            }
            return null;
        }
    }

    static class Program
    {
        static BinaryFormatter NewFormatter()
        {
            return new BinaryFormatter { Binder = new TypeNameBinder() };
        }

        static object ReadJsonFile(string root, string path)
        {
            return GraphJson.FromJson(GraphJson.RootType(root),
                                      JsonReader.Parse(File.ReadAllText(path, Encoding.UTF8)));
        }

        static void Save(object graph, string path)
        {
            using (var stream = new FileStream(path, FileMode.Create, FileAccess.Write))
                NewFormatter().Serialize(stream, graph);
        }

        static object Load(string path)
        {
            using (var stream = new FileStream(path, FileMode.Open, FileAccess.Read))
                return NewFormatter().Deserialize(stream);
        }

        static int Dump(string path)
        {
            byte[] utf8 = new UTF8Encoding(false).GetBytes(GraphJson.ToJson(Load(path)));
            using (Stream stdout = Console.OpenStandardOutput())
                stdout.Write(utf8, 0, utf8.Length);
            return 0;
        }

        static int Write(string root, string jsonPath, string outPath)
        {
            Save(ReadJsonFile(root, jsonPath), outPath);
            return 0;
        }

        static int Count(object graph)
        {
            var collection = graph as ICollection;
            return collection == null ? 1 : collection.Count;
        }

        // A graph of the same root with at most a few elements, to run the formatter's code
        // once before the timed calls.
        static object Sample(object graph)
        {
            var table = graph as Hashtable;
            if (table != null)
            {
                var sample = new Hashtable();
                foreach (DictionaryEntry e in table)
                {
                    if (sample.Count == 4) break;
                    sample.Add(e.Key, e.Value);
                }
                return sample;
            }
            var list = graph as IList;
            if (list != null)
            {
                var sample = (IList)Activator.CreateInstance(graph.GetType());
                for (int i = 0; i < list.Count && i < 4; i++) sample.Add(list[i]);
                return sample;
            }
            return graph;
        }

        static int Bench(string root, string jsonPath, string outPath)
        {
            object graph = ReadJsonFile(root, jsonPath);
            Save(Sample(graph), outPath);
            Load(outPath);

            var watch = Stopwatch.StartNew();
            Save(graph, outPath);
            double saveMs = watch.Elapsed.TotalMilliseconds;
            long bytes = new FileInfo(outPath).Length;

            watch.Restart();
            object loaded = Load(outPath);
            double loadMs = watch.Elapsed.TotalMilliseconds;
            if (Count(loaded) != Count(graph))
                throw new InvalidDataException(string.Format("loaded {0} elements, saved {1}", Count(loaded), Count(graph)));

            Console.WriteLine(string.Format(CultureInfo.InvariantCulture,
                "save_ms={0:F3} load_ms={1:F3} bytes={2} count={3}", saveMs, loadMs, bytes, Count(graph)));
            return 0;
        }

        static int Usage()
        {
            Console.Error.WriteLine("usage: dalbo-savefile-peer.exe dump FILE | write ROOT JSON_FILE OUT_FILE | bench ROOT JSON_FILE OUT_FILE");
            Console.Error.WriteLine("  ROOT: appData, notification, characterData or categoryData");
            return 2;
        }

        static int Main(string[] args)
        {
            try
            {
                if (args.Length == 2 && args[0] == "dump") return Dump(args[1]);
                if (args.Length == 4 && args[0] == "write") return Write(args[1], args[2], args[3]);
                if (args.Length == 4 && args[0] == "bench") return Bench(args[1], args[2], args[3]);
                return Usage();
            }
            catch (Exception e)
            {
                Console.Error.WriteLine("dalbo-savefile-peer: " + OneLine(e));
                return 1;
            }
        }

        static string OneLine(Exception e)
        {
            string message = e.GetType().Name + ": " + e.Message;
            if (e.InnerException != null) message += " (" + e.InnerException.Message + ")";
            return message.Replace('\r', ' ').Replace('\n', ' ');
        }
    }
}
