define(function(){return {"line_id":"2007","line_name":"雷鸣神射"};});/* zandrel offline sample */
