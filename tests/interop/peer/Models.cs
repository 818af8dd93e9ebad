// The save-file classes as the C# side declares them: [Serializable], public fields in
// declaration order. Built into DalboPhone.dll so that the recorded library name matches ours.
using System;
using System.Collections.Generic;

namespace VxNetwork
{
    [Serializable]
    public class Notice
    {
        public string title;
        public string message;
    }

    [Serializable]
    public class Event
    {
        public int id;
        public string title;
        public string type;
        public string value;
        public long modified_date;
        public string image;
    }

    [Serializable]
    public class Resource
    {
        public string file;
        public string version;
        public long modified_data;
    }

    [Serializable]
    public class VersionInfoResult
    {
        public string lastVer;
        public string url;
        public string description;
        public string force;
        public Notice notice;
        public List<Event> events;
        public string terms;
        public string privacy;
        public string bbs;
        public string faq;
        public Resource resource;
        public string dcode;
    }

    public enum CategoryType
    {
        None = 0,
        CALL = 1,
        SONG = 2,
        __MAX__ = 3,
    }

    [Serializable]
    public class CategoryData
    {
        public string _id;
        public string _name;
        public CategoryType _type;
        public string _test;
        public string _colorImage;
        public string _downImage;
        public List<string> _contents;
        public bool _needDownload;
    }

    [Serializable]
    public class CharacterData
    {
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

namespace VxLocalNotification
{
    [Serializable]
    public class NotificationTime
    {
        public bool _amOrPm;
        public int _hour;
        public int _minute;
    }

    [Serializable]
    public class NotificationData
    {
        public int _id;
        public string _contentsId;
        public string _title;
        public string _message;
        public string _ticker;
        public List<int> _dayIds;
        public List<DayOfWeek> _days;
        public NotificationTime _time;
        public long _createTime;
        public bool _isEnable;
    }
}
