// A small JSON reader and writer. Numbers stay as their text until a typed reader asks for
// them, so 64-bit integers never pass through a double. Objects keep their key order.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace DalboPeer
{
    public sealed class JsonNumber
    {
        public readonly string Text;
        public JsonNumber(string text) { Text = text; }
    }

    public sealed class JsonObject
    {
        public readonly List<KeyValuePair<string, object>> Members = new List<KeyValuePair<string, object>>();
    }

    public sealed class JsonException : Exception
    {
        public JsonException(string message) : base(message) { }
    }

    // Values are null, bool, string, JsonNumber, List<object> or JsonObject.
    public sealed class JsonReader
    {
        readonly string _text;
        int _pos;

        JsonReader(string text) { _text = text; }

        public static object Parse(string text)
        {
            var reader = new JsonReader(text);
            reader.SkipSpace();
            object value = reader.ReadValue();
            reader.SkipSpace();
            if (reader._pos != text.Length)
                throw reader.Error("unexpected text after the value");
            return value;
        }

        JsonException Error(string what)
        {
            return new JsonException(string.Format("JSON: {0} at offset {1}", what, _pos));
        }

        void SkipSpace()
        {
            while (_pos < _text.Length)
            {
                char c = _text[_pos];
                if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
                _pos++;
            }
        }

        char Peek()
        {
            if (_pos >= _text.Length) throw Error("unexpected end");
            return _text[_pos];
        }

        void Expect(string word)
        {
            if (string.CompareOrdinal(_text, _pos, word, 0, word.Length) != 0)
                throw Error("expected " + word);
            _pos += word.Length;
        }

        object ReadValue()
        {
            char c = Peek();
            switch (c)
            {
                case '{': return ReadObject();
                case '[': return ReadArray();
                case '"': return ReadString();
                case 't': Expect("true"); return true;
                case 'f': Expect("false"); return false;
                case 'n': Expect("null"); return null;
                default:
                    if (c == '-' || (c >= '0' && c <= '9')) return ReadNumber();
                    throw Error("unexpected character '" + c + "'");
            }
        }

        JsonObject ReadObject()
        {
            var result = new JsonObject();
            _pos++;
            SkipSpace();
            if (Peek() == '}') { _pos++; return result; }
            while (true)
            {
                SkipSpace();
                if (Peek() != '"') throw Error("expected a key");
                string key = ReadString();
                SkipSpace();
                if (Peek() != ':') throw Error("expected ':'");
                _pos++;
                SkipSpace();
                result.Members.Add(new KeyValuePair<string, object>(key, ReadValue()));
                SkipSpace();
                char c = Peek();
                _pos++;
                if (c == '}') return result;
                if (c != ',') throw Error("expected ',' or '}'");
            }
        }

        List<object> ReadArray()
        {
            var result = new List<object>();
            _pos++;
            SkipSpace();
            if (Peek() == ']') { _pos++; return result; }
            while (true)
            {
                SkipSpace();
                result.Add(ReadValue());
                SkipSpace();
                char c = Peek();
                _pos++;
                if (c == ']') return result;
                if (c != ',') throw Error("expected ',' or ']'");
            }
        }

        JsonNumber ReadNumber()
        {
            int start = _pos;
            if (_text[_pos] == '-') _pos++;
            while (_pos < _text.Length)
            {
                char c = _text[_pos];
                if ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') _pos++;
                else break;
            }
            return new JsonNumber(_text.Substring(start, _pos - start));
        }

        string ReadString()
        {
            _pos++;
            int start = _pos;
            while (_pos < _text.Length && _text[_pos] != '"' && _text[_pos] != '\\') _pos++;
            if (_pos < _text.Length && _text[_pos] == '"')
            {
                string plain = _text.Substring(start, _pos - start);
                _pos++;
                return plain;
            }
            var sb = new StringBuilder(_text, start, _pos - start, _pos - start + 16);
            while (true)
            {
                char c = Peek();
                _pos++;
                if (c == '"') return sb.ToString();
                if (c < 0x20) throw Error("control character in a string");
                if (c != '\\') { sb.Append(c); continue; }
                char e = Peek();
                _pos++;
                switch (e)
                {
                    case '"': sb.Append('"'); break;
                    case '\\': sb.Append('\\'); break;
                    case '/': sb.Append('/'); break;
                    case 'b': sb.Append('\b'); break;
                    case 'f': sb.Append('\f'); break;
                    case 'n': sb.Append('\n'); break;
                    case 'r': sb.Append('\r'); break;
                    case 't': sb.Append('\t'); break;
                    case 'u':
                        if (_pos + 4 > _text.Length) throw Error("short \\u escape");
                        int code;
                        if (!int.TryParse(_text.Substring(_pos, 4), NumberStyles.AllowHexSpecifier,
                                          CultureInfo.InvariantCulture, out code))
                            throw Error("bad \\u escape");
                        sb.Append((char)code);
                        _pos += 4;
                        break;
                    default: throw Error("bad escape");
                }
            }
        }
    }

    public static class JsonWriter
    {
        public static void WriteString(StringBuilder sb, string s)
        {
            sb.Append('"');
            foreach (char c in s)
            {
                switch (c)
                {
                    case '"': sb.Append("\\\""); break;
                    case '\\': sb.Append("\\\\"); break;
                    case '\n': sb.Append("\\n"); break;
                    case '\r': sb.Append("\\r"); break;
                    case '\t': sb.Append("\\t"); break;
                    default:
                        if (c < 0x20) sb.AppendFormat(CultureInfo.InvariantCulture, "\\u{0:x4}", (int)c);
                        else sb.Append(c);
                        break;
                }
            }
            sb.Append('"');
        }
    }
}
