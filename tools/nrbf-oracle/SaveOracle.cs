// Reference check of the game's save file: the four save records as the game's classes
// declare them, read and written with the .NET BinaryFormatter.
//
//   mono Assembly-CSharp.exe read SAVE_FILE          prints every field of the save file
//   mono Assembly-CSharp.exe write VALUES SAVE_FILE  writes a save file from a values file
//
// Both use one text format, a line per field: "<Record>.<field>=<value>", arrays as
// comma-separated values (bools as 1/0), a null array as "null". "read" also prints the
// list's type and count and each entry's class. Build with
//   mcs -out:Assembly-CSharp.exe SaveOracle.cs
// so that the assembly is "Assembly-CSharp, Version=0.0.0.0, Culture=neutral,
// PublicKeyToken=null", the library name the game records in its save files.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

namespace Quorvale.Data
{
    public interface ISavable
    {
        void Save();
        void Load();
        void LoadDefault();
    }

    [Serializable]
    public class UpgradeSaveData : ISavable
    {
        public int[] currentUpgradeLevel;
        public void Save() {}
        public void Load() {}
        public void LoadDefault() {}
    }

    [Serializable]
    public class CustomizationSaveData : ISavable
    {
        public bool[] boughtSkins;
        public bool[] boughtArmor;
        public bool[] boughtWeapon;
        public bool[] boughtHelmet;
        public int skinCurrentIndex;
        public int armorCurrentIndex;
        public int weaponCurrentIndex;
        public int helmetCurrentIndex;
        public void Save() {}
        public void Load() {}
        public void LoadDefault() {}
    }

    [Serializable]
    public class MoneySaveData : ISavable
    {
        public int gold;
        public void Save() {}
        public void Load() {}
        public void LoadDefault() {}
    }
}

namespace Quorvale.Data.Levels
{
    [Serializable]
    public class LevelSaveData : Quorvale.Data.ISavable
    {
        public bool[] openedLevels;
        public bool[] completedLevels;
        public int[] collectedWeaponFragments;
        public void Save() {}
        public void Load() {}
        public void LoadDefault() {}
    }
}

public static class SaveOracle
{
    static readonly BindingFlags Fields = BindingFlags.Public | BindingFlags.Instance | BindingFlags.DeclaredOnly;

    static string Format(object value)
    {
        if (value == null) return "null";
        if (value is bool[]) return string.Join(",", ((bool[])value).Select(b => b ? "1" : "0"));
        if (value is int[]) return string.Join(",", ((int[])value).Select(i => i.ToString()));
        return value.ToString();
    }

    static object Parse(Type type, string text)
    {
        if (text == "null") return null;
        string[] parts = text.Length == 0 ? new string[0] : text.Split(',');
        // A new array per field, as the game's records make them (LINQ would hand out one
        // shared instance for every empty array).
        if (type == typeof(bool[]))
        {
            var flags = new bool[parts.Length];
            for (int i = 0; i < parts.Length; i++) flags[i] = parts[i] == "1";
            return flags;
        }
        if (type == typeof(int[]))
        {
            var numbers = new int[parts.Length];
            for (int i = 0; i < parts.Length; i++) numbers[i] = int.Parse(parts[i]);
            return numbers;
        }
        if (type == typeof(int)) return int.Parse(text);
        throw new ArgumentException("unsupported field type " + type);
    }

    static List<Quorvale.Data.ISavable> NewRecords()
    {
        return new List<Quorvale.Data.ISavable> {
            new Quorvale.Data.UpgradeSaveData(),
            new Quorvale.Data.CustomizationSaveData(),
            new Quorvale.Data.Levels.LevelSaveData(),
            new Quorvale.Data.MoneySaveData(),
        };
    }

    static int Read(string path)
    {
        object graph;
        using (var file = File.OpenRead(path))
            graph = new BinaryFormatter().Deserialize(file);
        var list = (List<Quorvale.Data.ISavable>)graph;
        Console.WriteLine("list=" + list.GetType().FullName);
        Console.WriteLine("count=" + list.Count);
        for (int i = 0; i < list.Count; i++)
            Console.WriteLine("record" + i + "=" + list[i].GetType().FullName);
        foreach (var record in list)
            foreach (var field in record.GetType().GetFields(Fields).OrderBy(f => f.MetadataToken))
                Console.WriteLine(record.GetType().Name + "." + field.Name + "=" + Format(field.GetValue(record)));
        return 0;
    }

    static int Write(string valuesPath, string path)
    {
        var list = NewRecords();
        var byName = list.ToDictionary(r => r.GetType().Name, r => (object)r);
        foreach (var line in File.ReadAllLines(valuesPath))
        {
            if (line.Trim().Length == 0) continue;
            int dot = line.IndexOf('.'), eq = line.IndexOf('=');
            var record = byName[line.Substring(0, dot)];
            var field = record.GetType().GetField(line.Substring(dot + 1, eq - dot - 1), Fields);
            field.SetValue(record, Parse(field.FieldType, line.Substring(eq + 1)));
        }
        using (var file = File.Create(path))
            new BinaryFormatter().Serialize(file, list);
        return 0;
    }

    public static int Main(string[] args)
    {
        try
        {
            if (args.Length == 2 && args[0] == "read") return Read(args[1]);
            if (args.Length == 3 && args[0] == "write") return Write(args[1], args[2]);
            Console.Error.WriteLine("usage: read SAVE_FILE | write VALUES SAVE_FILE");
            return 2;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine("oracle: " + e.GetType().FullName + ": " + e.Message);
            return 1;
        }
    }
}
