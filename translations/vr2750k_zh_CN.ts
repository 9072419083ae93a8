<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>DeviceOpening</name>
    <message>
        <source>设备属于 %1 组，本程序不在该组中。请把当前用户加入 %1 组（sudo adduser &quot;$USER&quot; %1），然后重新登录。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前用户已列在 %1 组中，但本次登录早于加入该组，请注销后重新登录。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备的属主为 %2，属组为 %1，权限为 %3。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditedValues</name>
    <message>
        <source>已修改：轮询不再改写此框，按 Esc 恢复。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写入 %1 未得到确认（%2）。轮询不再改写此框，按 Esc 恢复。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <source>串口设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备地址修改操作</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MODBUS设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无校验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口发送数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口接收数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>成功接收/循环 计数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>将地址      修改为  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>执行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>功 能 码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超始地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>定时时长(ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>循环</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>值范围为：750-9000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>值范围为：-10.00到10.00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>值范围为：1，2，4，8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>值范围为：4000-4095</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>电压最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>电压最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>低温电阻值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>比如20度时，此值为107.79</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高温电阻值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>比如50度时，此值为119.4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>计数参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数复位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VR2750K一体式看板工具软件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据采集通讯状态指示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>趋势图</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LineNotes</name>
    <message>
        <source>地址修改 %1 → %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 未得到确认（%2）。设备可能仍在原地址，也可能已改到新地址：请按“读地址”查询。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最近一次轮询失败（%1）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 未得到确认（%2）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读低温电压</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读高温电压</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”写入 %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>请选择端口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已打开或被占用！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开串口出错，请确定串口是否已被占用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已有24个请求等待发送，请等设备回复后再按！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 已按“关闭串口”关闭。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的功能码格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的数据长度格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的起始地址格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的数据长度格式有误,正确的值应该为1-30!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的定时时长格式有误，应该为数字，值范围为100-60000!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的定时时长格式有误，应该为数字，值范围为50-60000!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port wants COMn=DEVICE with n from 1 to %1, not &apos;%2&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--echo wants COMn with n from 1 to %1, not &apos;%2&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--log wants a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--lang takes en or zh, not &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2
Try &apos;%1 --help&apos;.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--log-limit takes a size such as 2G, 500M or 100k, not &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: %1 [options]
The service tool of the VR2750K display board: reads, sets and calibrates the
board over a serial line (Modbus RTU).

Options:
  -h, --help            Show this help and exit.
  -v, --version         Show the version and exit.
  --port COMn=DEVICE    Let COMn (1 to %2) stand for DEVICE, any path, blanks
                        included. Repeatable.
  --log DIR             Write the session log into the folder DIR.
  --log-limit SIZE      Keep the session log&apos;s parts within SIZE (2G, 500M,
                        100k; default 2G, or log-limit= of the settings file):
                        beyond it the oldest parts are removed.
  --lang LANGUAGE       Speak LANGUAGE: zh (Chinese) or en (English); else
                        lang= of the settings file; else the language of
                        the locale (LC_ALL, LC_MESSAGES, LANG, LANGUAGE as
                        gettext reads them): Chinese for zh, English for any
                        other; Chinese for C, POSIX or none.
  --echo COMn           The adapter of COMn echoes: each request comes back on
                        the line before the reply, and is dropped. Repeatable;
                        the settings file&apos;s echo=COMn or echo=DEVICE lines do
                        the same.
Qt&apos;s own options (-platform, -style, ...) are taken too.

COMn stands for the first of:
  1. the environment variable VR2750K_COMn;
  2. --port COMn=DEVICE;
  3. a line COMn=DEVICE in the settings file $XDG_CONFIG_HOME/vr2750k/ports.conf
     (~/.config/vr2750k/ports.conf without XDG_CONFIG_HOME), which may also
     hold log=DIR, log-limit=SIZE, lang=LANGUAGE and echo=COMn or
     echo=DEVICE;
  4. the n-th serial port present: built-in ports first, then USB adapters in
     the order of their /dev/serial/by-id names;
  5. /dev/ttyS&lt;n-1&gt;.
A relative DEVICE is taken from the working directory. The port is looked up
again at every opening.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortList</name>
    <message>
        <source>由环境变量 %1 指定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>由命令行选项 --port %1=… 指定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>由设置文件 %1 指定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本机现有的第 %1 个串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>默认设备；可在设置文件 %1 中写 %2=设备 指定其他设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>制造商：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>序列号：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuitOnSignals</name>
    <message>
        <source>vr2750k-tool: termination signals will end the tool without closing the port: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Refusals</name>
    <message>
        <source>你输入的值有误，请输入0-9的数据，不能含字母！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的值有误，正确的值范围为-10到10!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的值超出范围，无法写入设备!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的设备地址格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的原设备地址格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>你输入的目标设备地址格式有误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请指定正确的设备地址，正确值范围为1-250</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请指定正确的设备地址，正确值范围为1-250!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>除数不能为零</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>计算结果超出范围!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Registers</name>
    <message>
        <source>温度值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>℃</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>湿度值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%Rh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>辐照度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>W/M2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ppm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>环境温度校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>环境湿度校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度系数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度偏移</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度电压实时值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度电压最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分系数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分偏移值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分电压实时值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分电压最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分电压最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分显示最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分显示最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳电压实时值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳电压最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳电压最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳显示最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳显示最大值</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SessionLog</name>
    <message>
        <source>the folder cannot be made</source>
        <translation>无法创建该文件夹</translation>
    </message>
    <message>
        <source>vr2750k-tool: the session log %1 was removed; going on in %2 and %3.</source>
        <translation>vr2750k-tool: 会话日志 %1 已被删除，改为继续写入 %2 和 %3。</translation>
    </message>
    <message>
        <source>vr2750k-tool: the session log cannot be written: %1: %2; going on without it.</source>
        <translation>vr2750k-tool: 会话日志无法写入：%1：%2；此后不再记录。</translation>
    </message>
    <message>
        <source>vr2750k-tool: the session log&apos;s parts in %1 passed their limit of %2 bytes; from now on its oldest parts are removed, first %3.</source>
        <translation>vr2750k-tool: %1 中会话日志的各部分已超过 %2 字节的上限；此后删除其中最早的部分，先删 %3。</translation>
    </message>
    <message>
        <source>vr2750k-tool: the session log&apos;s part %1 cannot be compressed: %2; it stays as it is.</source>
        <translation>vr2750k-tool: 会话日志的部分 %1 无法压缩：%2；保持原样。</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>log= names no folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang= takes en or zh, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1= names no device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no port %1 in the list (COM1 to COM%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: cannot be read (%2); its settings are not used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1:%2: %3, line skipped: %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>echo= names no port or device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the line holds a NUL byte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expected COMn=DEVICE, log=DIR, log-limit=SIZE, lang=en|zh or echo=PORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>log-limit= takes a size such as 2G, 500M or 100k, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown setting &quot;%1&quot; (expected COMn=DEVICE, log=DIR, log-limit=SIZE, lang=en|zh or echo=PORT)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Short</name>
    <message>
        <source>超始地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>电压最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>电压最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>低温电阻值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高温电阻值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数复位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>环境温度校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>环境湿度校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度系数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度偏移</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度电压实时值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度电压最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分系数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分电压实时值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分电压最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分电压最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分显示最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分显示最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>温度值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>湿度值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分偏移值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳电压最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳电压最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳显示最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二氧化碳显示最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>功 能 码</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>No such file or directory</source>
        <translation>没有该文件或目录</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>权限不足</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>设备或资源忙</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>输入/输出错误</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>设备上没有空间</translation>
    </message>
    <message>
        <source>Inappropriate ioctl for device</source>
        <translation>对设备不适当的 ioctl 操作</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>没有该设备或地址</translation>
    </message>
    <message>
        <source>No such device</source>
        <translation>没有该设备</translation>
    </message>
</context>
<context>
    <name>Traffic</name>
    <message>
        <source>未发送请求，收到的数据不是回复</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复不完整：字节数不足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复来自其他地址的设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备拒绝了请求（异常码 %1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备拒绝了请求（异常回复）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复的功能码与请求不符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CRC 校验错误：回复在线路上出错</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复中没有电压数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复的寄存器与写入的不符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复的字节数不是一个寄存器的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复中的地址无效（应为 1 到 250）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收到的是刚发出的请求本身：串口 %1 的适配器会回送发出的数据。此后先去掉回送，再判断回复。要从一开始就这样，请在设置文件 %2 中写一行 echo=%1，或用选项 --echo %1 启动。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备以标准形式回答了地址修改（原地址送回请求本身），没有确认新地址：地址框保持不变</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备没有回复</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已关闭，请求没有发出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口不接受数据，请求没有发出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待回复时按了“停止”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待回复时按了“关闭串口”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待回复时串口或波特率换了，或串口重新打开了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待回复时串口设备断开了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请求等待发送时按了“停止”，没有发出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请求等待发送时按了“关闭串口”，没有发出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请求等待发送时串口或波特率换了，或串口重新打开了，没有发出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请求等待发送时串口设备断开了，没有发出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复残缺或相互冲突：可能有几个设备同时回答了读地址。读地址时总线上只能接一个设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复的值与写入的不符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只收回了请求本身，当作适配器的回送：设备没有另行回复，也可能已写入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待发送时被新的轮询取代，没有发出</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Transaction</name>
    <message>
        <source>串口 %1（%2）的适配器会回送发出的请求：此后先去掉回送，再判断回复。请在设置文件 %3 中写一行 echo=%1，或用选项 --echo %1 启动。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1（%2）设为回送请求的适配器，但回复之前没有回送：此后不再等待回送。请从设置文件 %3 中去掉 echo=%1 一行，或启动时不用选项 --echo %1。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrendPlot</name>
    <message>
        <source>尚无数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无回复</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未读</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrendWindow</name>
    <message>
        <source>趋势图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1分钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10分钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1小时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>跟随最新数据时显示的时间跨度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间跨度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>跟随</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回到最新数据，随轮询移动</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出PNG…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>把显示的时间段存为PNG图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出CSV…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>把显示的时间段内每次轮询的时间和六个测量值存为CSV文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>滚轮：缩放时间轴；拖动：平移；右键拖出矩形（或按住Ctrl拖动）：放大到矩形</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>跟随最新数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出为PNG图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG图片 (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出为CSV文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV文件 (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入文件 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>cli</name>
    <message>
        <source>%1; several boards may be answering</source>
        <translation>%1；可能有多台设备在应答</translation>
    </message>
    <message>
        <source>address read: %1 (scan finds each)</source>
        <translation>读地址：%1（用 scan 可逐一找出）</translation>
    </message>
    <message>
        <source>address read: %1</source>
        <translation>读地址：%1</translation>
    </message>
    <message>
        <source>address %1 answers</source>
        <translation>地址 %1 有应答</translation>
    </message>
    <message>
        <source>address %1: %2</source>
        <translation>地址 %1：%2</translation>
    </message>
    <message>
        <source>no board at %1: %2; nothing changed</source>
        <translation>地址 %1 上没有设备：%2；未作任何更改</translation>
    </message>
    <message>
        <source>%1; nothing changed</source>
        <translation>%1；未作任何更改</translation>
    </message>
    <message>
        <source>address %1 is taken; nothing changed</source>
        <translation>地址 %1 已被占用；未作任何更改</translation>
    </message>
    <message>
        <source>address change</source>
        <translation>修改地址</translation>
    </message>
    <message>
        <source>address change %1 -&gt; %2 not confirmed: the change: %3; then %4</source>
        <translation>地址修改 %1 -&gt; %2 未得到确认：修改请求：%3；随后 %4</translation>
    </message>
    <message>
        <source>address change %1 -&gt; %2 not confirmed: the change: %3; then %4, %5</source>
        <translation>地址修改 %1 -&gt; %2 未得到确认：修改请求：%3；随后 %4，%5</translation>
    </message>
    <message>
        <source>scanning %1 baud: %2, %3 found, at most %4 left</source>
        <translation>正在扫描 %1 波特：%2，已找到 %3 个，最多还需 %4</translation>
    </message>
    <message>
        <source>cannot set %1 baud on %2</source>
        <translation>无法在 %2 上设置 %1 波特</translation>
    </message>
    <message>
        <source>address read</source>
        <translation>读地址</translation>
    </message>
    <message>
        <source>the address read&apos;s replies collide (%1), several boards may be answering</source>
        <translation>读地址的应答相互冲突（%1），可能有多台设备在应答</translation>
    </message>
    <message>
        <source>the address read: %1</source>
        <translation>读地址：%1</translation>
    </message>
    <message>
        <source>%1 baud: %2; trying addresses %3 to %4, at most %5</source>
        <translation>%1 波特：%2；逐一尝试地址 %3 到 %4，最多需 %5</translation>
    </message>
    <message>
        <source>address %1 (%2 to %3)</source>
        <translation>地址 %1（%2 到 %3）</translation>
    </message>
    <message>
        <source>address %1 at %2 baud: %3; several boards may be answering at this address</source>
        <translation>地址 %1，%2 波特：%3；该地址可能有多台设备在应答</translation>
    </message>
    <message>
        <source>interrupted, %1 found before</source>
        <translation>已中断，此前找到 %1 个</translation>
    </message>
    <message>
        <source>no board answered</source>
        <translation>没有设备应答</translation>
    </message>
    <message>
        <source>1 attempt</source>
        <translation>尝试 1 次</translation>
    </message>
    <message>
        <source>%1 attempts</source>
        <translation>尝试 %1 次</translation>
    </message>
    <message>
        <source>the port failed (adapter unplugged?)</source>
        <translation>端口出错（适配器被拔出？）</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>已中断</translation>
    </message>
    <message>
        <source>good reply</source>
        <translation>应答正确</translation>
    </message>
    <message>
        <source>the board refused: exception %1 (%2)</source>
        <translation>设备拒绝：异常码 %1（%2）</translation>
    </message>
    <message>
        <source>no reply (%1)</source>
        <translation>无应答（%1）</translation>
    </message>
    <message>
        <source>incomplete reply (%1)</source>
        <translation>应答不完整（%1）</translation>
    </message>
    <message>
        <source>reply with a bad CRC (%1)</source>
        <translation>应答 CRC 校验错误（%1）</translation>
    </message>
    <message>
        <source>reply from another address (%1) (%2)</source>
        <translation>应答来自其他地址（%1）（%2）</translation>
    </message>
    <message>
        <source>malformed reply (%1)</source>
        <translation>应答格式错误（%1）</translation>
    </message>
    <message>
        <source>this overview, or one command&apos;s options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the serial ports present, with their COM numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the 24 registers, named and scaled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Values are what the board holds, written as set writes them back; where the
window shows a word otherwise (0xFFFF shows as zero) the line says so.
  --json   one JSON object: address, the 24 values by name, the 24 words, and
           &quot;window&quot;, the 24 values as the window shows them
  --csv    a header row and one row: the 24 values, then the 24 words
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one register&apos;s value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write one setting and verify it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read the board&apos;s address, or change it and confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the soil-temperature probe voltage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the probe calibration numbers for rows 7 and 8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  --ul V, --uh V     the probe voltage at the low and the high reference; the one
                     not given is read from the board now (give at least one)
  --rl OHM, --rh OHM the resistance at the low and high reference
                     (default 107.79 and 119.4)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the 18 settings as a profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writes the profile to FILE, or to standard output. A link is followed: the
file it leads to is replaced whole, through a temporary file beside it; a
dangling link or anything but a regular file is refused before the board is
read. A word the window could not write is written with a comment saying so;
apply refuses it.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write a profile&apos;s settings, each verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>find the boards on the bus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At each speed one address read (address 250, which every board answers): no
answer, nothing there; one board&apos;s answer, its address. Where the answers
collide (several boards may be answering), the addresses are tried one by one
at that speed. The plan and the longest it takes go to standard error first.
  --baud LIST|all   the baud rates to try (default: --baud)
  --from N, --to N  the addresses tried where answers collide (default 1 to 247)
No retries unless --retries is given.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>poll cyclically; Ctrl-C ends it with a summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>usage: vr2750k COMMAND [OPTIONS]

The VR2750K board from the command line.

Commands:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit status: 0 done; 1 the board did not answer, refused, or a verification failed;
2 bad usage or bad input (nothing sent); 3 the port could not be opened;
4 the output could not be written (a full disk). A closed pipe ends it by SIGPIPE.
vr2750k help COMMAND shows one command&apos;s options; man vr2750k tells more.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>usage: vr2750k %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1.</source>
        <extracomment>A command&apos;s summary as a sentence of its help.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot; (see vr2750k help)</source>
        <translation>未知命令“%1”（见 vr2750k help）</translation>
    </message>
    <message>
        <source>cannot open %1: no such port (is the adapter plugged in?)</source>
        <translation>无法打开 %1：没有该端口（适配器是否已插好？）</translation>
    </message>
    <message>
        <source>cannot open %1: the port is in use by another program (pid %2)</source>
        <translation>无法打开 %1：端口正被其他程序使用（pid %2）</translation>
    </message>
    <message>
        <source>cannot open %1: the port is in use by another program (pid %2, %3)</source>
        <translation>无法打开 %1：端口正被其他程序使用（pid %2，%3）</translation>
    </message>
    <message>
        <source>cannot open %1: the port is in use by another program, possibly one run as root (ModemManager, brltty)</source>
        <translation>无法打开 %1：端口正被其他程序使用，可能是以 root 身份运行的程序（ModemManager、brltty）</translation>
    </message>
    <message>
        <source>cannot open %1: no rights to the port</source>
        <translation>无法打开 %1：没有使用该端口的权限</translation>
    </message>
    <message>
        <source>cannot open %1: no rights to the port; %2</source>
        <translation>无法打开 %1：没有使用该端口的权限；%2</translation>
    </message>
    <message>
        <source>cannot open %1: the name of its lock file (%2) is too long; name the device by a shorter path or link</source>
        <translation>无法打开 %1：其锁文件名（%2）过长；请用更短的路径或链接指定设备</translation>
    </message>
    <message>
        <source>cannot open %1: not a serial port</source>
        <translation>无法打开 %1：不是串口</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>polls %1, good replies %2, timeouts %3, CRC errors %4, exceptions %5, replies from another address %6</source>
        <translation>轮询 %1 次，正确应答 %2，超时 %3，CRC 错误 %4，异常 %5，来自其他地址的应答 %6</translation>
    </message>
    <message>
        <source>, malformed %1</source>
        <translation>，格式错误 %1</translation>
    </message>
    <message>
        <source>response time: no replies</source>
        <translation>响应时间：无应答</translation>
    </message>
    <message>
        <source>response time ms: min %1, median %2, p99 %3, max %4</source>
        <translation>响应时间（毫秒）：最小 %1，中位数 %2，p99 %3，最大 %4</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>%1 takes %2, not &quot;%3&quot;</source>
        <translation>%1 的取值应为：%2，而不是“%3”</translation>
    </message>
    <message>
        <source>one of 2400, 4800, 9600, 19200, 38400</source>
        <translation>2400、4800、9600、19200、38400 之一</translation>
    </message>
    <message>
        <source>a device or COMn</source>
        <translation>设备或 COMn</translation>
    </message>
    <message>
        <source>baud rates from 2400, 4800, 9600, 19200, 38400 (comma-separated) or all</source>
        <translation>2400、4800、9600、19200、38400 中的波特率（以逗号分隔）或 all</translation>
    </message>
    <message>
        <source>a device address from 1 to 255</source>
        <translation>1 到 255 的设备地址</translation>
    </message>
    <message>
        <source>milliseconds from 1 to 60000</source>
        <translation>1 到 60000 的毫秒数</translation>
    </message>
    <message>
        <source>option --retries does not go with monitor: each poll is sent once, and what came back is counted</source>
        <translation>选项 --retries 不能用于 monitor：每次轮询只发送一次，并统计收到的应答</translation>
    </message>
    <message>
        <source>a count from 0 to 100</source>
        <translation>0 到 100 的次数</translation>
    </message>
    <message>
        <source>a file name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>a device address from 1 to 250</source>
        <translation>1 到 250 的设备地址</translation>
    </message>
    <message>
        <source>milliseconds from 10 to 3600000</source>
        <translation>10 到 3600000 的毫秒数</translation>
    </message>
    <message>
        <source>a count of polls from 1 on</source>
        <translation>不小于 1 的轮询次数</translation>
    </message>
    <message>
        <source>en or zh</source>
        <translation>en 或 zh</translation>
    </message>
    <message>
        <source>unknown option %1 (see vr2750k help)</source>
        <translation>未知选项 %1（见 vr2750k help）</translation>
    </message>
    <message>
        <source>option %1 needs a value</source>
        <translation>选项 %1 需要一个值</translation>
    </message>
    <message>
        <source>option %1 takes no value</source>
        <translation>选项 %1 不带值</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>没有给出命令</translation>
    </message>
    <message>
        <source>help takes one command</source>
        <translation>help 只接受一个命令</translation>
    </message>
    <message>
        <source>option %1 does not go with %2</source>
        <translation>选项 %1 不能用于 %2</translation>
    </message>
    <message>
        <source>--json and --csv do not go together</source>
        <translation>--json 与 --csv 不能同时使用</translation>
    </message>
    <message>
        <source>--from %1 is above --to %2</source>
        <translation>--from %1 大于 --to %2</translation>
    </message>
    <message>
        <source>cannot write the output: %1</source>
        <translation>无法写出输出：%1</translation>
    </message>
    <message>
        <source>set %1 %2 would be refused: %3</source>
        <translation>set %1 %2 会被拒绝：%3</translation>
    </message>
    <message>
        <source>give --ul or --uh: the probe is read at one reference temperature a run, the other voltage is given</source>
        <translation>请给出 --ul 或 --uh：每次运行只在一个参考温度下读取探头电压，另一个电压需给出</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>第 %1 行：%2</translation>
    </message>
    <message>
        <source>not a setting (name = value): &quot;%1&quot;</source>
        <translation>不是设置项（名称 = 值）：“%1”</translation>
    </message>
    <message>
        <source>no register is named &quot;%1&quot;</source>
        <translation>没有名为“%1”的寄存器</translation>
    </message>
    <message>
        <source>%1 is a measurement, not a setting</source>
        <translation>%1 是测量值，不是设置项</translation>
    </message>
    <message>
        <source>%1 is given twice</source>
        <translation>%1 出现了两次</translation>
    </message>
    <message>
        <source>row %1 %2 is a live reading, which the window cannot write</source>
        <translation>第 %1 行 %2 是实时读数，窗口不能写入</translation>
    </message>
    <message>
        <source>row %1 %2 = %3: %4</source>
        <translation>第 %1 行 %2 = %3：%4</translation>
    </message>
    <message>
        <source>the profile holds no setting</source>
        <translation>配置文件中没有设置项</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>%1: address %2: %3; written before it: %4</source>
        <translation>%1：地址 %2：%3；此前已写入：%4</translation>
    </message>
    <message>
        <source>cannot write %1: the link leads to no file</source>
        <translation>无法写入 %1：链接指向的文件不存在</translation>
    </message>
    <message>
        <source>cannot write %1: is not a regular file</source>
        <translation>无法写入 %1：不是普通文件</translation>
    </message>
    <message>
        <source>cannot write %1: %2 is not a regular file</source>
        <translation>无法写入 %1：%2 不是普通文件</translation>
    </message>
    <message>
        <source>cannot write %1: cannot make a file in %2: %3</source>
        <translation>无法写入 %1：无法在 %2 中创建文件：%3</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>(the window shows %1)</source>
        <translation>（窗口显示 %1）</translation>
    </message>
    <message>
        <source>no register is row or named &quot;%1&quot;</source>
        <translation>没有行号或名称为“%1”的寄存器</translation>
    </message>
    <message>
        <source>row %1 is a measurement; settings are rows %2 to %3</source>
        <translation>第 %1 行是测量值；设置项为第 %2 到 %3 行</translation>
    </message>
    <message>
        <source>%1: address %2: %3</source>
        <translation>%1：地址 %2：%3</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 和 %2</translation>
    </message>
    <message>
        <source>scan: an address read at %1 baud, at most %2; then, where replies collide, addresses %3 to %4 at that speed, at most %5 a speed</source>
        <translation>scan：在 %1 波特各读一次地址，最多需 %2；之后在应答冲突的速率下逐一尝试地址 %3 到 %4，每个速率最多需 %5</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 到 %2</translation>
    </message>
    <message>
        <source>reading it back: %1</source>
        <translation>回读：%1</translation>
    </message>
    <message>
        <source>verification failed: the board holds %1 (word %2), not %3 (word %4)</source>
        <translation>校验失败：设备中为 %1（字 %2），而不是 %3（字 %4）</translation>
    </message>
    <message>
        <source>the value is out of range: this setting takes -10 to 10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the value is out of range and cannot be written to the board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the device address is not valid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the old device address is not valid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the new device address is not valid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>give a valid device address, 1 to 250</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a voltage or resistance is not a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the divisor must not be zero (the two voltages are equal)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the result is out of range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>illegal function</source>
        <translation>非法功能</translation>
    </message>
    <message>
        <source>illegal data address</source>
        <translation>非法数据地址</translation>
    </message>
    <message>
        <source>illegal data value</source>
        <translation>非法数据值</translation>
    </message>
    <message>
        <source>server device failure</source>
        <translation>从站设备故障</translation>
    </message>
    <message>
        <source>acknowledge</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>server device busy</source>
        <translation>从站设备忙</translation>
    </message>
    <message>
        <source>memory parity error</source>
        <translation>存储奇偶性差错</translation>
    </message>
    <message>
        <source>gateway path unavailable</source>
        <translation>网关路径不可用</translation>
    </message>
    <message>
        <source>gateway target device failed to respond</source>
        <translation>网关目标设备响应失败</translation>
    </message>
    <message>
        <source>unknown exception</source>
        <translation>未知异常</translation>
    </message>
    <message>
        <source>the USB adapter of %1 passes on what it receives only every %2 ms (latency timer %3), so each poll may wait up to %2 ms longer; the package&apos;s udev rule sets it to 1 ms when the adapter is plugged in: plug it in again, or run echo 1 | sudo tee %3 (until it is next plugged in)</source>
        <translation>%1 的 USB 适配器每 %2 ms 才转交一次收到的数据（延迟计时器 %3），因此每次轮询最多可能多等 %2 ms；软件包的 udev 规则会在插入适配器时将其设为 1 ms：请重新插拔适配器，或运行 echo 1 | sudo tee %3（直到下次插入为止）</translation>
    </message>
    <message>
        <source>the request came back as it was sent: the adapter echoes, give --echo (%1)</source>
        <translation>请求原样返回：适配器会回送发出的数据，请加 --echo（%1）</translation>
    </message>
    <message>
        <source>Options of every command that talks to the board:
  --port DEVICE|COMn   the serial port (default COM1; COMn as the window resolves it)
  --baud N             2400, 4800, 9600, 19200 or 38400 (default 9600)
  --address N          the board&apos;s address, 1 to 255 (default 1)
  --timeout MS         how long to wait for a reply (default 500)
  --retries N          requests sent again after no reply or a bad one (default 2)
  --echo               the adapter echoes: each request comes back before the reply
                       and is dropped (also an echo= line of the settings file)
  -v, --verbose        every frame as hex with a time stamp on standard error
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the adapter on %1 sends each request back before the reply (it echoes); from now on that echo is dropped. Give --echo, or put the line echo=%1 into %2</source>
        <translation>%1 上的适配器在回复之前先回送每个请求；此后先去掉回送。请加 --echo，或在 %2 中写一行 echo=%1</translation>
    </message>
    <message>
        <source>ROW is the register&apos;s row as the window numbers it (settings: 6 to 23); NAME is
its name as read prints it. set makes the window&apos;s checks, writes, then reads
the register back; rows 10, 14 and 19, live readings the board makes itself,
are refused. The value printed is the word the board holds, as set writes it
back, and where the window shows it otherwise that too:
-0.01 (the window shows 0.00).
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without --set: asks the board on the line for its address (the request goes to
address 250, which every board answers: with several boards on one line their
answers collide, it says several boards may be answering; use scan there).
With --address given, asks the board at that address alone, by the same read
of register 0 at its address, so that the bus&apos;s other boards keep silent.
  --set NEW   change the address of the board at --address to NEW (1 to 250):
              only when a board answers at --address and none at NEW; confirmed
              when the board answers the change or, that answer lost, when
              --address falls silent and NEW answers
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>row %1 %2 is a live reading, which the board overwrites with what it measures: its write could not be verified</source>
        <translation>第 %1 行 %2 是实时读数，设备会用测得的值覆盖它：写入无法验证</translation>
    </message>
    <message>
        <source>cannot read %1: is not a regular file</source>
        <translation>无法读取 %1：不是普通文件</translation>
    </message>
    <message>
        <source>cannot read %1: larger than a profile can be (at most %2 bytes)</source>
        <translation>无法读取 %1：超过配置文件可能的大小（最多 %2 字节）</translation>
    </message>
    <message>
        <source>Every setting is checked before anything is sent, as the window checks it (lines
for rows 10, 14 and 19 are refused); each is verified by reading it back; the
first failure stops it.
  --dry-run   show the frames, send nothing
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no reply but the request&apos;s own bytes, taken as the adapter&apos;s echo: the board may have carried it out (%1)</source>
        <translation>只收回了请求本身，当作适配器的回送：设备可能已执行（%1）</translation>
    </message>
    <message>
        <source>the adapter on %1 was said to echo each request, but the replies come without it; from now on no echo is expected. Leave out --echo, or the line echo=%1 in %2</source>
        <translation>%1 上的适配器设为回送请求，但回复之前没有回送；此后不再等待回送。请去掉 --echo，或去掉 %2 中的 echo=%1 一行</translation>
    </message>
    <message>
        <source>%1; reading it back: %2</source>
        <translation>%1；回读：%2</translation>
    </message>
    <message>
        <source>%1; the board holds %2 (word %3)</source>
        <translation>%1；设备保存的是 %2（原始值 %3）</translation>
    </message>
    <message>
        <source>Options of every command:
  --lang en|zh         messages in English or Chinese (default: lang= of
                       the settings file, else the locale&apos;s language:
                       Chinese for zh, English for any other, C or none)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the value is not a number (write it as 12, -3.5 or 0.25)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>compare the board&apos;s settings with a profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads the board and compares each setting the profile gives by the word the board
holds, not by its text: -0.5 and -0.50 agree. Rows the profile leaves out or
keeps as comments are not compared. Prints one line for each setting that
differs, NAME: board VALUE, profile VALUE (the board&apos;s value in the form a
profile writes it), and exits with 1; with 0 when all agree. Nothing is written.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  --interval MS     time between polls (default 1000)
  --count N         stop after N polls
  --csv FILE        also write every good poll to FILE: the time, the 24 values,
                    then the 24 words. A new part begins every hour and at
                    100 MB (FILE&apos;s name with its start time and number, e.g.
                    poll.2026-12-31_19-17-53.2.csv); closed parts are compressed
                    (.gz)
  --log-limit SIZE  the parts of FILE kept together, the oldest removed beyond it
                    (default 2G, or log-limit= of the settings file)
Each poll is sent once (no --retries) and what came back is counted.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  --address N,N,...  several boards on the line, one after another; each has
                     its own exit status, and the worst is the command&apos;s
                     (4, then 3, 1, 0)
  --record DIR       write a commissioning record of each board into DIR (JSON)
                     and a summary row into DIR/records.csv, each whole or not
                     at all; a record that cannot be written is exit status 4
  --operator NAME    who did it, in the record (default: the login name)
  --serial TEXT      the serial number on the board&apos;s label, in the record; with
                     several addresses one each, separated by commas
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the parts of %1 passed the log limit of %2 bytes; from now on the oldest are removed, first %3</source>
        <translation>%1 的各部分已超过日志上限 %2 字节；此后删除最旧的部分，首先是 %3</translation>
    </message>
    <message>
        <source>cannot compress %1: %2; it stays as it is</source>
        <translation>无法压缩 %1：%2；保持原样</translation>
    </message>
    <message>
        <source>%1 was removed; going on in %2</source>
        <translation>%1 已被删除；改为写入 %2</translation>
    </message>
    <message>
        <source>device addresses from 1 to 255, separated by commas, each once</source>
        <translation>1 到 255 的设备地址，以逗号分隔，每个只出现一次</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>a name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>a size such as 2G, 500M or 100k</source>
        <translation>大小，如 2G、500M 或 100k</translation>
    </message>
    <message>
        <source>--record does not go with --dry-run: nothing is sent</source>
        <translation>--record 不能与 --dry-run 同时使用：什么也不发送</translation>
    </message>
    <message>
        <source>--operator and --serial go into a record: give --record DIR</source>
        <translation>--operator 和 --serial 写入记录：请给出 --record DIR</translation>
    </message>
    <message>
        <source>--serial gives %1 serials for %2 addresses</source>
        <translation>--serial 给出了 %1 个序列号，而地址有 %2 个</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>1 setting differs from the profile</source>
        <translation>1 项设置与配置文件不符</translation>
    </message>
    <message>
        <source>%1 settings differ from the profile</source>
        <translation>%1 项设置与配置文件不符</translation>
    </message>
    <message>
        <source>cannot write records into %1: %2</source>
        <translation>无法将记录写入 %1：%2</translation>
    </message>
    <message>
        <source>the port %1 could not be opened</source>
        <translation>无法打开端口 %1</translation>
    </message>
    <message>
        <source>cannot write %1: its lock file cannot be made</source>
        <translation>无法写入 %1：无法创建其锁文件</translation>
    </message>
    <message>
        <source>cannot add to %1: its columns are not those of this version; move it away</source>
        <translation>无法追加到 %1：其列与本版本不同；请将其移走</translation>
    </message>
    <message>
        <source>cannot open %1: the port is in use by another program</source>
        <translation>无法打开 %1：该端口已被其他程序占用</translation>
    </message>
    <message>
        <source>the USB adapter of %1 passes on what it receives only every %2 ms (the latency timer of its driver), so each poll may wait up to %2 ms longer; set it to 1 ms in the Device Manager: the port&apos;s Properties, Port Settings, Advanced, Latency Timer</source>
        <translation>%1 的 USB 适配器每 %2 毫秒才转发一次收到的数据（驱动的延迟定时器），每次轮询最多因此多等 %2 毫秒；请在设备管理器中把它设为 1 毫秒：该端口的“属性”→“端口设置”→“高级”→“延迟计时器”</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>出错提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1：设备 %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>i18n</name>
    <message>
        <source>the catalogue %1 is not installed; the texts stay in Chinese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qt&apos;s Chinese translation is not installed; standard buttons stay in English</source>
        <translation>未安装 Qt 的中文翻译，标准按钮仍为英文</translation>
    </message>
</context>
<context>
    <name>serial::SerialControl</name>
    <message>
        <source>串口 %1 无法打开：设备 %2 已被其他程序占用，可能是以 root 身份运行的程序（如 ModemManager、brltty）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：设备 %2 已被其他程序占用（进程 %3）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：设备 %2 已被其他程序占用（进程 %3，%4）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 的 USB 适配器每 %2 毫秒才转发一次收到的数据（延迟定时器 %3），每次轮询最多因此多等 %2 毫秒。本软件包的 udev 规则在插入适配器时把它设为 1 毫秒：请重新插拔适配器；或者执行 echo 1 | sudo tee %3（到下次插入为止）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 已打开，不能更换端口，请先关闭串口。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口号 %1 无效，端口号从 1 开始（1 即 COM1）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 已打开，不能更改波特率，请先关闭串口。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率 %1 无效。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 已经打开。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口未打开，不能发送。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 发送失败：设备还没有取走等待发送的 %2 个字节，等待发送的数据最多 %3 个字节。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 发送失败（%2）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：设备 %2 不存在。可在设置文件 %3 中写 %1=/dev/ttyUSB0 指定设备，或用环境变量 VR2750K_COM%4、命令行选项 --port %1=设备。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：设备路径 %2 太长，它的锁文件名超过系统允许的 %3 个字节。请用较短的路径或链接指定设备。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：没有设备 %2 的读写权限。%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：没有设备 %2 的读写权限。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：设备 %2 出错（%3）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 的设备已断开（%2）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 的 USB 适配器每 %2 毫秒才转发一次收到的数据（驱动的延迟定时器），每次轮询最多因此多等 %2 毫秒。请在设备管理器中打开该端口的“属性”→“端口设置”→“高级”，把“延迟计时器”设为 1 毫秒。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：设备 %2 不存在。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 无法打开：设备 %2 已被其他程序占用。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
