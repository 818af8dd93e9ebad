// Converts save-file object graphs to and from the JSON form shared with dalbo-savefile:
// a record is an object with its fields in declaration order, a list an array, the hash
// table an object keyed by the decimal key, an enumeration its integer, a null member null.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using System.Reflection;
using System.Text;

namespace DalboPeer
{
    public static class GraphJson
    {
        // The four roots the application stores, by the name the command line uses. The hash
        // table is untyped; its values are reservation records.
        public static Type RootType(string root)
        {
            switch (root)
            {
                case "appData": return typeof(VxNetwork.VersionInfoResult);
                case "notification": return typeof(Hashtable);
                case "characterData": return typeof(List<VxNetwork.CharacterData>);
                case "categoryData": return typeof(List<VxNetwork.CategoryData>);
                default:
                    throw new ArgumentException("unknown root '" + root +
                        "' (use appData, notification, characterData or categoryData)");
            }
        }

        static readonly Type TableValueType = typeof(VxLocalNotification.NotificationData);

        static readonly Dictionary<Type, FieldInfo[]> FieldCache = new Dictionary<Type, FieldInfo[]>();

        // Metadata order is declaration order.
        static FieldInfo[] Fields(Type type)
        {
            FieldInfo[] fields;
            if (!FieldCache.TryGetValue(type, out fields))
            {
                fields = type.GetFields(BindingFlags.Public | BindingFlags.Instance)
                             .OrderBy(f => f.MetadataToken).ToArray();
                FieldCache.Add(type, fields);
            }
            return fields;
        }

        // ---- object -> JSON ----

        public static string ToJson(object graph)
        {
            var sb = new StringBuilder();
            Write(sb, graph);
            sb.Append('\n');
            return sb.ToString();
        }

        static void Write(StringBuilder sb, object value)
        {
            if (value == null) { sb.Append("null"); return; }
            Type type = value.GetType();
            if (value is string) { JsonWriter.WriteString(sb, (string)value); return; }
            if (value is bool) { sb.Append((bool)value ? "true" : "false"); return; }
            if (type.IsEnum) { sb.Append(Convert.ToInt64(value).ToString(CultureInfo.InvariantCulture)); return; }
            if (value is int || value is long)
            {
                sb.Append(((IFormattable)value).ToString(null, CultureInfo.InvariantCulture));
                return;
            }
            var table = value as Hashtable;
            if (table != null) { WriteTable(sb, table); return; }
            var list = value as IList;
            if (list != null)
            {
                sb.Append('[');
                for (int i = 0; i < list.Count; i++)
                {
                    if (i > 0) sb.Append(',');
                    Write(sb, list[i]);
                }
                sb.Append(']');
                return;
            }
            if (type.IsPrimitive)
                throw new FormatException("unexpected value of type " + type.FullName);
            sb.Append('{');
            bool first = true;
            foreach (FieldInfo field in Fields(type))
            {
                if (!first) sb.Append(',');
                first = false;
                JsonWriter.WriteString(sb, field.Name);
                sb.Append(':');
                Write(sb, field.GetValue(value));
            }
            sb.Append('}');
        }

        // Keys in ascending order, so that a dump does not depend on the bucket layout.
        static void WriteTable(StringBuilder sb, Hashtable table)
        {
            var keys = new List<int>();
            foreach (object key in table.Keys)
            {
                if (!(key is int)) throw new FormatException("hash table key of type " + key.GetType().FullName);
                keys.Add((int)key);
            }
            keys.Sort();
            sb.Append('{');
            for (int i = 0; i < keys.Count; i++)
            {
                if (i > 0) sb.Append(',');
                JsonWriter.WriteString(sb, keys[i].ToString(CultureInfo.InvariantCulture));
                sb.Append(':');
                Write(sb, table[keys[i]]);
            }
            sb.Append('}');
        }

        // ---- JSON -> object ----

        public static object FromJson(Type type, object json)
        {
            return Read(type, json, "$");
        }

        static FormatException Mismatch(string path, string expected)
        {
            return new FormatException(path + ": expected " + expected);
        }

        static object Read(Type type, object json, string path)
        {
            if (json == null)
            {
                if (type.IsValueType) throw Mismatch(path, type.Name + ", not null");
                return null;
            }
            if (type == typeof(string))
            {
                if (!(json is string)) throw Mismatch(path, "a string");
                return json;
            }
            if (type == typeof(bool))
            {
                if (!(json is bool)) throw Mismatch(path, "true or false");
                return json;
            }
            if (type == typeof(int)) return ParseInteger(json, path, typeof(int));
            if (type == typeof(long)) return ParseInteger(json, path, typeof(long));
            if (type.IsEnum) return Enum.ToObject(type, ParseInteger(json, path, typeof(int)));
            if (type == typeof(Hashtable)) return ReadTable(json, path);
            if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(List<>))
            {
                var items = json as List<object>;
                if (items == null) throw Mismatch(path, "an array");
                Type element = type.GetGenericArguments()[0];
                // Filled by Add, as the application fills its lists, so capacity and
                // modification count are what the application's files carry.
                var list = (IList)Activator.CreateInstance(type);
                for (int i = 0; i < items.Count; i++)
                    list.Add(Read(element, items[i], path + "[" + i + "]"));
                return list;
            }
            return ReadRecord(type, json, path);
        }

        static object ParseInteger(object json, string path, Type type)
        {
            var number = json as JsonNumber;
            if (number == null) throw Mismatch(path, "an integer");
            const NumberStyles style = NumberStyles.AllowLeadingSign;
            try
            {
                if (type == typeof(int)) return int.Parse(number.Text, style, CultureInfo.InvariantCulture);
                return long.Parse(number.Text, style, CultureInfo.InvariantCulture);
            }
            catch (FormatException) { throw Mismatch(path, "an integer, not " + number.Text); }
            catch (OverflowException) { throw Mismatch(path, "an integer that fits " + type.Name + ", not " + number.Text); }
        }

        static Hashtable ReadTable(object json, string path)
        {
            var obj = json as JsonObject;
            if (obj == null) throw Mismatch(path, "an object keyed by reservation id");
            var table = new Hashtable();
            foreach (var member in obj.Members)
            {
                string memberPath = path + "." + member.Key;
                int key = (int)ParseInteger(new JsonNumber(member.Key), memberPath, typeof(int));
                if (table.ContainsKey(key)) throw Mismatch(memberPath, "each key once");
                table.Add(key, Read(TableValueType, member.Value, memberPath));
            }
            return table;
        }

        static object ReadRecord(Type type, object json, string path)
        {
            var obj = json as JsonObject;
            if (obj == null) throw Mismatch(path, "an object " + type.FullName);
            object record = Activator.CreateInstance(type);
            FieldInfo[] fields = Fields(type);
            var seen = new HashSet<string>();
            foreach (var member in obj.Members)
            {
                FieldInfo field = fields.FirstOrDefault(f => f.Name == member.Key);
                if (field == null) throw new FormatException(path + ": " + type.FullName + " has no member " + member.Key);
                if (!seen.Add(member.Key)) throw new FormatException(path + ": member " + member.Key + " given twice");
                field.SetValue(record, Read(field.FieldType, member.Value, path + "." + member.Key));
            }
            foreach (FieldInfo field in fields)
                if (!seen.Contains(field.Name))
                    throw new FormatException(path + ": member " + field.Name + " of " + type.FullName + " is missing");
            return record;
        }
    }
}
