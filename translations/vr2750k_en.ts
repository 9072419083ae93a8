<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>EditedValues</name>
    <message>
        <source>已修改：轮询不再改写此框，按 Esc 恢复。</source>
        <translation>Edited: polling no longer overwrites this box; press Esc to restore.</translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <source>串口设置</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>设备地址修改操作</source>
        <translation>Change device address</translation>
    </message>
    <message>
        <source>MODBUS设置</source>
        <translation>Modbus settings</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>校验位</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>无校验</source>
        <translation>None</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation>Close port</translation>
    </message>
    <message>
        <source>串口发送数据</source>
        <translation>Bytes sent</translation>
    </message>
    <message>
        <source>串口接收数据</source>
        <translation>Bytes received</translation>
    </message>
    <message>
        <source>成功接收/循环 计数</source>
        <translation>Replies / polls</translation>
    </message>
    <message>
        <source>将地址      修改为  </source>
        <translation>Change      to</translation>
    </message>
    <message>
        <source>执行</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>读地址</source>
        <translation>Read address</translation>
    </message>
    <message>
        <source>设备地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>功 能 码</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>超始地址</source>
        <translation>Start address</translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation>Data length</translation>
    </message>
    <message>
        <source>定时时长(ms)</source>
        <translation>Interval (ms)</translation>
    </message>
    <message>
        <source>单次</source>
        <translation>Once</translation>
    </message>
    <message>
        <source>循环</source>
        <translation>Cycle</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>土壤温度校准</source>
        <translation>Soil temperature calibration</translation>
    </message>
    <message>
        <source>值范围为：750-9000</source>
        <translation>Range: 750 to 9000</translation>
    </message>
    <message>
        <source>值范围为：-10.00到10.00</source>
        <translation>Range: -10.00 to 10.00</translation>
    </message>
    <message>
        <source>值范围为：1，2，4，8</source>
        <translation>Range: 1, 2, 4, 8</translation>
    </message>
    <message>
        <source>值范围为：4000-4095</source>
        <translation>Range: 4000 to 4095</translation>
    </message>
    <message>
        <source>电压最小值</source>
        <translation>Minimum voltage</translation>
    </message>
    <message>
        <source>读</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>电压最大值</source>
        <translation>Maximum voltage</translation>
    </message>
    <message>
        <source>低温电阻值</source>
        <translation>Low-temperature resistance</translation>
    </message>
    <message>
        <source>比如20度时，此值为107.79</source>
        <translation>e.g. 107.79 at 20 °C</translation>
    </message>
    <message>
        <source>高温电阻值</source>
        <translation>High-temperature resistance</translation>
    </message>
    <message>
        <source>比如50度时，此值为119.4</source>
        <translation>e.g. 119.4 at 50 °C</translation>
    </message>
    <message>
        <source>计数参数</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>参数复位</source>
        <translation>Reset parameters</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>VR2750K一体式看板工具软件</source>
        <translation>VR2750K Display Board Tool</translation>
    </message>
    <message>
        <source>数据采集通讯状态指示</source>
        <translation>Data acquisition link status</translation>
    </message>
</context>
<context>
    <name>PortList</name>
    <message>
        <source>由环境变量 %1 指定</source>
        <translation>Set by the environment variable %1</translation>
    </message>
    <message>
        <source>由命令行选项 --port %1=… 指定</source>
        <translation>Set by the command-line option --port %1=…</translation>
    </message>
    <message>
        <source>由设置文件 %1 指定</source>
        <translation>Set in the settings file %1</translation>
    </message>
    <message>
        <source>本机现有的第 %1 个串口</source>
        <translation>Serial port no. %1 present on this computer</translation>
    </message>
    <message>
        <source>默认设备；可在设置文件 %1 中写 %2=设备 指定其他设备</source>
        <translation>Default device; write %2=DEVICE in the settings file %1 to choose another</translation>
    </message>
    <message>
        <source>制造商：%1</source>
        <translation>Manufacturer: %1</translation>
    </message>
    <message>
        <source>序列号：%1</source>
        <translation>Serial number: %1</translation>
    </message>
</context>
<context>
    <name>QuitOnSignals</name>
    <message>
        <source>vr2750k-tool: termination signals will end the tool without closing the port: %1</source>
        <translation>vr2750k-tool: termination signals will end the tool without closing the port: %1</translation>
    </message>
</context>
<context>
    <name>Registers</name>
    <message>
        <source>温度值</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>℃</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>湿度值</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>%Rh</source>
        <translation>%RH</translation>
    </message>
    <message>
        <source>辐照度</source>
        <translation>Irradiance</translation>
    </message>
    <message>
        <source>W/M2</source>
        <translation>W/m²</translation>
    </message>
    <message>
        <source>土壤温度</source>
        <translation>Soil temperature</translation>
    </message>
    <message>
        <source>土壤水分</source>
        <translation>Soil moisture</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>二氧化碳</source>
        <translation>CO2</translation>
    </message>
    <message>
        <source>ppm</source>
        <translation>ppm</translation>
    </message>
    <message>
        <source>环境温度校准</source>
        <translation>Air temperature calibration</translation>
    </message>
    <message>
        <source>环境湿度校准</source>
        <translation>Air humidity calibration</translation>
    </message>
    <message>
        <source>土壤温度系数</source>
        <translation>Soil temperature coefficient</translation>
    </message>
    <message>
        <source>土壤温度偏移</source>
        <translation>Soil temperature offset</translation>
    </message>
    <message>
        <source>土壤温度电压实时值</source>
        <translation>Soil temperature voltage, live</translation>
    </message>
    <message>
        <source>土壤温度电压最大值</source>
        <translation>Soil temperature voltage, maximum</translation>
    </message>
    <message>
        <source>土壤水分系数</source>
        <translation>Soil moisture coefficient</translation>
    </message>
    <message>
        <source>土壤水分偏移值</source>
        <translation>Soil moisture offset</translation>
    </message>
    <message>
        <source>土壤水分电压实时值</source>
        <translation>Soil moisture voltage, live</translation>
    </message>
    <message>
        <source>土壤水分电压最小值</source>
        <translation>Soil moisture voltage, minimum</translation>
    </message>
    <message>
        <source>土壤水分电压最大值</source>
        <translation>Soil moisture voltage, maximum</translation>
    </message>
    <message>
        <source>土壤水分显示最小值</source>
        <translation>Soil moisture display minimum</translation>
    </message>
    <message>
        <source>土壤水分显示最大值</source>
        <translation>Soil moisture display maximum</translation>
    </message>
    <message>
        <source>二氧化碳电压实时值</source>
        <translation>CO2 voltage, live</translation>
    </message>
    <message>
        <source>二氧化碳电压最小值</source>
        <translation>CO2 voltage, minimum</translation>
    </message>
    <message>
        <source>二氧化碳电压最大值</source>
        <translation>CO2 voltage, maximum</translation>
    </message>
    <message>
        <source>二氧化碳显示最小值</source>
        <translation>CO2 display minimum</translation>
    </message>
    <message>
        <source>二氧化碳显示最大值</source>
        <translation>CO2 display maximum</translation>
    </message>
</context>
<context>
    <name>SessionLog</name>
    <message>
        <source>the folder cannot be made</source>
        <translation>the folder cannot be made</translation>
    </message>
    <message>
        <source>vr2750k-tool: the session log %1 was removed; going on in %2 and %3.</source>
        <translation>vr2750k-tool: the session log %1 was removed; going on in %2 and %3.</translation>
    </message>
    <message>
        <source>vr2750k-tool: the session log cannot be written: %1: %2; going on without it.</source>
        <translation>vr2750k-tool: the session log cannot be written: %1: %2; going on without it.</translation>
    </message>
</context>
<context>
    <name>Short</name>
    <message>
        <source>超始地址</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>电压最小值</source>
        <translation>Min. volt.</translation>
    </message>
    <message>
        <source>电压最大值</source>
        <translation>Max. volt.</translation>
    </message>
    <message>
        <source>低温电阻值</source>
        <translation>R (low T)</translation>
    </message>
    <message>
        <source>高温电阻值</source>
        <translation>R (high T)</translation>
    </message>
    <message>
        <source>参数复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>土壤温度</source>
        <translation>Soil temp.</translation>
    </message>
    <message>
        <source>土壤水分</source>
        <translation>Moisture</translation>
    </message>
    <message>
        <source>环境温度校准</source>
        <translation>Air temp. cal.</translation>
    </message>
    <message>
        <source>环境湿度校准</source>
        <translation>Humidity cal.</translation>
    </message>
    <message>
        <source>土壤温度系数</source>
        <translation>Soil T coeff.</translation>
    </message>
    <message>
        <source>土壤温度偏移</source>
        <translation>Soil T offset</translation>
    </message>
    <message>
        <source>土壤温度电压实时值</source>
        <translation>Soil T voltage, live</translation>
    </message>
    <message>
        <source>土壤温度电压最大值</source>
        <translation>Soil T voltage, max.</translation>
    </message>
    <message>
        <source>土壤水分系数</source>
        <translation>Soil M coefficient</translation>
    </message>
    <message>
        <source>土壤水分电压实时值</source>
        <translation>Soil M voltage, live</translation>
    </message>
    <message>
        <source>土壤水分电压最小值</source>
        <translation>Soil M voltage, min.</translation>
    </message>
    <message>
        <source>土壤水分电压最大值</source>
        <translation>Soil M voltage, max.</translation>
    </message>
    <message>
        <source>土壤水分显示最小值</source>
        <translation>Soil M display min.</translation>
    </message>
    <message>
        <source>土壤水分显示最大值</source>
        <translation>Soil M display max.</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>出错提示</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>串口 %1</source>
        <translation>Port %1</translation>
    </message>
    <message>
        <source>串口 %1：设备 %2</source>
        <translation>Port %1: device %2</translation>
    </message>
</context>
</TS>
